#include "selvo_deroruda/src/counter/wallet/wallet_settings.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

namespace {

QString walletEnvironmentOr(const char* name, const QString& fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}

}  // namespace

WalletSettings WalletSettings::fromEnvironment()
{
    return {.providerApiBase = walletEnvironmentOr("SELVO_CARD_PROVIDER_API_BASE",
                                                   QStringLiteral(SELVO_CARD_PROVIDER_API_BASE)),
            .providerToken = walletEnvironmentOr("SELVO_CARD_PROVIDER_TOKEN", QString()),
            .supportChatUrl = walletEnvironmentOr("SELVO_SUPPORT_CHAT_URL", QStringLiteral(SELVO_WALLET_SUPPORT_CHAT_URL))};
}

WalletSettings WalletSettingsHolder::of(const QObject* object)
{
    if (RootScope* scope = RootScope::of(object))
        if (auto* holder = scope->holder<WalletSettingsHolder>())
            return holder->settings();
    return WalletSettings::fromEnvironment();
}

}  // namespace selvo::ui
