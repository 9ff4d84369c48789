#pragma once

#include "selvo/config/app_config.h"

#include <QCoroTask>
#include <string_view>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace selvo {

class HttpClient;

// The remote configuration, loaded once per process with GET /configs and kept.
// Fetches made while one is loading share its request.
class ConfigRepository final {
public:
    explicit ConfigRepository(HttpClient& client);
    ConfigRepository(const ConfigRepository&) = delete;
    ConfigRepository& operator=(const ConfigRepository&) = delete;

    // The cached document, or the one loaded now; a failure caches nothing.
    QCoro::Task<std::shared_ptr<const AppConfig>> fetch();
    QCoro::Task<> init();

    [[nodiscard]] std::shared_ptr<const AppConfig> cached() const { return m_cached; }
    // Off before the document has loaded, for unknown or inactive features and
    // for rules that do not parse; on for an active feature with an empty rule.
    [[nodiscard]] bool isFeatureActive(std::string_view name) const;

private:
    struct Load {
        bool done = false;
        std::shared_ptr<const AppConfig> result;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiting;
    };
    struct Join;

    QCoro::Task<std::shared_ptr<const AppConfig>> load(std::shared_ptr<Load> load);

    HttpClient* m_client;
    std::shared_ptr<const AppConfig> m_cached;
    std::shared_ptr<Load> m_loading;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace selvo
