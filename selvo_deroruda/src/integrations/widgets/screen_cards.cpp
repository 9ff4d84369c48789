#include "selvo_deroruda/src/integrations/widgets/screen_cards.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui::integrations {

namespace {

const QColor kScreenPurple(0x7E, 0x57, 0xC2);
const QColor kScreenGreen(0x43, 0xA0, 0x47);
const QColor kScreenGrey(0x9E, 0x9E, 0x9E);

ServiceState webhooksState(const StoreIntegrations& record)
{
    return {.present = record.webhooks.has_value(), .active = record.webhooks && record.webhooks->active};
}

ServiceState securityState(const StoreIntegrations& record)
{
    return {.present = record.security.has_value(), .active = record.security && record.security->active};
}

}  // namespace

void openIntegrationScreen(QWidget* context, const Store& store, const QString& screen)
{
    if (Navigation* navigation = Navigation::of(context))
        navigation->go(QStringLiteral("/stores/%1/integrations/%2").arg(pathSegment(QString::fromStdString(store.id)), screen));
}

ServiceCardLayout webhooksCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("webhooks"),
        .texts =
            [](const QWidget* context) {
                const auto& w = RootScope::translationsOf(context).app().integrations().webhooks();
                return ServiceTexts{.title = w.webhooks(),
                                    .description = w.connectYourStoreToExternalServices(),
                                    .connectLabel = w.connect(),
                                    .disconnectTooltip = w.disconnect(),
                                    .confirmDisconnect = w.confirmDisconnectWebhooksServiceFromYour(),
                                    .overviewSettings = w.settings(),
                                    .overviewDisconnect = w.disconnect(),
                                    .tileTitle = w.settings(),
                                    .tileSubtitle = w.configureWebhookEndpointsAndYourNotifications()};
            },
        .state = webhooksState,
        .logo = [](QWidget* parent, ServiceState state, int size) {
            return glyphLogo(parent, icons::rounded("webhook"), state.active ? kScreenPurple : kScreenGrey, std::min(size, 48));
        },
        .connectIcon = icons::rounded("link"),
        .tileClosesOverview = true,
        .settingsClosesOverview = true,
        .openSettings = [](QWidget* context, const Store& store) { openIntegrationScreen(context, store, QStringLiteral("webhooks")); },
        .disconnect = replaceMember(&StoreIntegrations::webhooks, std::optional<WebhooksIntegration>()),
    };
}

ServiceCardLayout securityCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("security"),
        .texts =
            [](const QWidget* context) {
                const auto& s = RootScope::translationsOf(context).app().integrations().security();
                return ServiceTexts{.title = s.card().security(),
                                    .description = s.card().protectYourStoreFromSpamAbuse(),
                                    .connectLabel = s.card().setupSecurity(),
                                    .manageLabel = s.card().setupSecurity(),
                                    .confirmDisconnect = s.dialog().disconnectConfirmation(),
                                    .overviewSettings = s.card().settings(),
                                    .overviewDisconnect = s.card().disconnect(),
                                    .tileTitle = s.card().settings(),
                                    .tileSubtitle = s.card().protectYourStoreFromSpamAbuse()};
            },
        .state = securityState,
        .logo = [](QWidget* parent, ServiceState state, int size) {
            return glyphLogo(parent, icons::rounded("security"), state.active ? kScreenGreen : kScreenGrey, std::min(size, 48));
        },
        .connectIcon = icons::rounded("link"),
        .manageIcon = icons::rounded("settings"),
        .cardDisconnect = false,
        .tileClosesOverview = true,
        .settingsClosesOverview = true,
        .openSettings = [](QWidget* context, const Store& store) { openIntegrationScreen(context, store, QStringLiteral("security")); },
        .disconnect = replaceMember(&StoreIntegrations::security, std::optional<SecurityIntegration>()),
    };
}

}  // namespace selvo::ui::integrations
