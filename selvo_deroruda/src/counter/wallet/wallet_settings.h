#pragma once

#include <QObject>
#include <QString>

namespace selvo::ui {

// The outside addresses and the credential of the wallet top-up. The API base
// and the support chat come from the build, each overridable at run time; the
// card-payment provider's token exists only at run time (empty unless the
// environment gives it) and is sent only as its Bearer header, never logged.
struct WalletSettings {
    QString providerApiBase;  // the provider's host followed by "/api/v2"
    QString providerToken;
    QString supportChatUrl;

    // Build defaults with SELVO_CARD_PROVIDER_API_BASE, SELVO_CARD_PROVIDER_TOKEN
    // and SELVO_SUPPORT_CHAT_URL from the environment when set.
    [[nodiscard]] static WalletSettings fromEnvironment();
};

// The scope's holder of the wallet settings (registered by the application,
// by tests with the stand-in's values).
class WalletSettingsHolder final : public QObject {
    Q_OBJECT
public:
    explicit WalletSettingsHolder(WalletSettings settings, QObject* parent = nullptr)
        : QObject(parent), m_settings(std::move(settings))
    {
    }
    [[nodiscard]] const WalletSettings& settings() const { return m_settings; }
    void setSettings(WalletSettings settings) { m_settings = std::move(settings); }

    // The settings of the scope above `object`; fromEnvironment() without one.
    [[nodiscard]] static WalletSettings of(const QObject* object);

private:
    WalletSettings m_settings;
};

}  // namespace selvo::ui
