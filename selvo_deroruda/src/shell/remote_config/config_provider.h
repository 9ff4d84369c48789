#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

namespace selvo {
struct AppConfig;
struct FeatureConfig;
}  // namespace selvo

namespace selvo::ui {

class RootScope;

// What the log says of a loaded configuration: its update policy and how many
// features, pop-ups, currencies, languages and payment methods it holds, never
// their contents (accounts and credentials are among them).
[[nodiscard]] QString configSummary(const AppConfig& config);

// The remote configuration as the views see it: absent while it loads and
// after a failed load. An app-wide holder of the root scope; views read it
// with ConfigProvider::of(this) and follow configChanged, which fires only
// when another configuration object arrives (identity, not value).
class ConfigProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const std::shared_ptr<const AppConfig>& config() const { return m_config; }
    // Off while no configuration is loaded, for unknown or inactive features
    // and for rules that do not parse.
    [[nodiscard]] bool isFeatureActive(std::string_view name) const;
    // The feature's record, or none.
    [[nodiscard]] const FeatureConfig* feature(std::string_view name) const;

    void publish(std::shared_ptr<const AppConfig> config);

    [[nodiscard]] static ConfigProvider* of(const QObject* object);

signals:
    void configChanged();

private:
    std::shared_ptr<const AppConfig> m_config;
};

// The provider that loads the configuration once (from the SDK's
// configuration repository, which answers from its cache when start-up loaded
// it); a failure is logged and the configuration stays absent for the run.
class ConfigProviderWidget final : public ConfigProvider {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<std::shared_ptr<const AppConfig>>()>;

    // An empty loader is the SDK's (sdkConfigLoader).
    explicit ConfigProviderWidget(Loader loader = {}, QObject* parent = nullptr);

    // Registers a provider in the scope and starts its load.
    static ConfigProviderWidget* install(RootScope* scope, Loader loader = {});

    QCoro::Task<> load();
    [[nodiscard]] bool loading() const { return m_loading; }

private:
    Loader m_loader;
    bool m_loading = false;
    bool m_started = false;
};

// Reads the SDK's configuration repository.
[[nodiscard]] ConfigProviderWidget::Loader sdkConfigLoader();

}  // namespace selvo::ui
