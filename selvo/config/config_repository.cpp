#include "selvo/config/config_repository.h"

#include "selvo/config/feature_rules.h"
#include "selvo/core/http_client.h"
#include "selvo/core/parsed_json.h"

namespace selvo {

// Waits for a load that another fetch started.
struct ConfigRepository::Join {
    std::shared_ptr<Load> load;

    bool await_ready() const noexcept { return load->done; }
    void await_suspend(std::coroutine_handle<> handle) { load->waiting.push_back(handle); }
    std::shared_ptr<const AppConfig> await_resume() const
    {
        if (load->error)
            std::rethrow_exception(load->error);
        return load->result;
    }
};

ConfigRepository::ConfigRepository(HttpClient& client) : m_client(&client) {}

QCoro::Task<std::shared_ptr<const AppConfig>> ConfigRepository::fetch()
{
    // QCoro 0.8 moves from an lvalue given to co_return: hand it a copy.
    if (auto cached = m_cached)
        co_return cached;
    if (m_loading) {
        // Named, not a braced temporary: GCC 12 destroys such a temporary twice
        // across the suspension.
        Join join{m_loading};
        co_return co_await join;
    }
    auto loading = std::make_shared<Load>();
    m_loading = loading;
    co_return co_await load(loading);
}

QCoro::Task<std::shared_ptr<const AppConfig>> ConfigRepository::load(std::shared_ptr<Load> loading)
{
    const std::weak_ptr<bool> alive = m_alive;
    std::shared_ptr<const AppConfig> result;
    std::exception_ptr error;
    try {
        const HttpResponse response = co_await m_client->get(QStringLiteral("/configs"));
        result = std::make_shared<const AppConfig>(
            withParsedJson(response.body, [](simdjson::dom::element root) { return AppConfig::fromJson(root); }));
    } catch (const HttpException&) {
        if (!alive.expired() && m_cached)
            result = m_cached;  // another fetch stored one meanwhile
        else
            error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive.expired()) {
        if (result && !m_cached)
            m_cached = result;
        if (m_loading == loading)
            m_loading.reset();
    }
    loading->done = true;
    loading->result = result;
    loading->error = error;
    const auto waiting = std::exchange(loading->waiting, {});
    for (const auto handle : waiting)
        handle.resume();
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

QCoro::Task<> ConfigRepository::init() { co_await fetch(); }

bool ConfigRepository::isFeatureActive(std::string_view name) const
{
    if (!m_cached)
        return false;
    const FeatureConfig* feature = m_cached->feature(name);
    if (!feature || !feature->active)
        return false;
    const QString rules = QString::fromStdString(feature->rules);
    if (trimRuleSpace(rules).isEmpty())
        return true;
    return evaluateFeatureRules(rules);
}

}  // namespace selvo
