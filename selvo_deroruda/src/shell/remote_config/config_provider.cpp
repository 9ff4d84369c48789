#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include "selvo/config/app_config.h"
#include "selvo/config/feature_rules.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QLoggingCategory>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcConfigProvider, "selvo.config")

QString configSummary(const AppConfig& config)
{
    const auto count = [](std::size_t n, const char* what) { return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what)); };
    QStringList parts{QStringLiteral("update min %1").arg(config.update.min)};
    if (config.update.force)
        parts << QStringLiteral("force %1").arg(*config.update.force);
    parts << count(config.features.size(), "features") << count(config.popups.size(), "popups")
          << count(config.currencies.size(), "currencies") << count(config.languages.size(), "languages");
    if (config.payments)
        parts << count(config.payments->automatic.size() + config.payments->manual.size(), "payment methods");
    if (config.storePaymentMethods)
        parts << count(config.storePaymentMethods->methods.size(), "store payment methods");
    return parts.join(QStringLiteral(", "));
}

bool ConfigProvider::isFeatureActive(std::string_view name) const
{
    const FeatureConfig* found = feature(name);
    if (!found || !found->active)
        return false;
    return evaluateFeatureRules(QString::fromStdString(found->rules));
}

const FeatureConfig* ConfigProvider::feature(std::string_view name) const
{
    return m_config ? m_config->feature(name) : nullptr;
}

void ConfigProvider::publish(std::shared_ptr<const AppConfig> config)
{
    if (config == m_config)
        return;
    m_config = std::move(config);
    emit configChanged();
}

ConfigProvider* ConfigProvider::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<ConfigProvider>() : nullptr;
}

ConfigProviderWidget::ConfigProviderWidget(Loader loader, QObject* parent)
    : ConfigProvider(parent), m_loader(std::move(loader))
{
    if (!m_loader)
        m_loader = sdkConfigLoader();
}

ConfigProviderWidget* ConfigProviderWidget::install(RootScope* scope, Loader loader)
{
    auto* provider = new ConfigProviderWidget(std::move(loader), scope);
    scope->addHolder<ConfigProvider>(provider);
    provider->load();
    return provider;
}

QCoro::Task<> ConfigProviderWidget::load()
{
    if (m_started)
        co_return;
    m_started = true;
    m_loading = true;
    QPointer<ConfigProviderWidget> guard(this);
    qCDebug(lcConfigProvider) << "ConfigProvider: Starting to load config...";
    std::shared_ptr<const AppConfig> loaded;
    QString failure;
    try {
        loaded = co_await m_loader();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!guard)
        co_return;
    m_loading = false;
    if (!loaded) {
        qCWarning(lcConfigProvider).noquote() << "ConfigProvider: Error loading config: " + failure;
        co_return;
    }
    // Its shape only: the document holds payment accounts and credentials.
    qCDebug(lcConfigProvider).noquote() << "ConfigProvider: Config loaded successfully:" << configSummary(*loaded);
    publish(std::move(loaded));
    qCDebug(lcConfigProvider) << "ConfigProvider: State updated with config";
}

}  // namespace selvo::ui
