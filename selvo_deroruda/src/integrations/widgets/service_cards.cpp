#include "selvo_deroruda/src/integrations/widgets/service_cards.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kBlue(0x1E, 0x88, 0xE5);

QWidget* stateGlyph(QWidget* parent, const char* name, ServiceState state, int size)
{
    return glyphLogo(parent, icons::rounded(name), state.active ? kGreen : kGrey, size);
}

}  // namespace

ServiceCardLayout aiCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("ai"),
        .texts =
            [](const QWidget* context) {
                const auto& ai = RootScope::translationsOf(context).app().integrations().ai();
                return ServiceTexts{.title = ai.aiIntegration(),
                                    .description = ai.integrateWithGoogleAiStudioFor(),
                                    .connectLabel = ai.setupAiIntegration(),
                                    .disconnectTooltip = ai.disconnect(),
                                    .confirmDisconnect = ai.confirmDisconnectAiIntegrationFromYour(),
                                    .overviewSettings = ai.aiIntegration(),
                                    .overviewDisconnect = ai.disconnect(),
                                    .tileTitle = ai.aiIntegration(),
                                    .tileSubtitle = ai.integrateWithGoogleAiStudioFor()};
            },
        .state = aiState,
        .logo = [](QWidget* parent, ServiceState state,
                   int size) { return pictureLogo(parent, QStringLiteral(":/assets/integrations/ai/bard.png"), state.active, size); },
        .connectIcon = icons::rounded("link"),
        .openSettings = showAiSettingsPanel,
        .disconnect = replaceMember(&StoreIntegrations::ai, std::optional<AiIntegration>()),
    };
}

ServiceCardLayout customFieldsCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("customFields"),
        .texts =
            [](const QWidget* context) {
                const auto& t = RootScope::translationsOf(context).integrations().services();
                return ServiceTexts{.title = t.customFieldsTitle(),
                                    .description = t.customFieldsLine(),
                                    .connectLabel = t.add(),
                                    .manageLabel = t.manage(),
                                    .confirmDisconnect = t.customFieldsOffQuestion(),
                                    .overviewSettings = t.manage(),
                                    .overviewDisconnect = t.turnOff(),
                                    .tileTitle = t.customFieldsTitle(),
                                    .tileSubtitle = t.customFieldsLine()};
            },
        .state = customFieldsState,
        .logo = [](QWidget* parent, ServiceState state, int size) { return stateGlyph(parent, "list_alt", state, size); },
        .connectIcon = icons::rounded("add"),
        .manageIcon = icons::rounded("settings"),
        .cardDisconnect = false,
        .openSettings = showCustomFieldsSettingsPanel,
        .disconnect = replaceMember(&StoreIntegrations::customFields, std::optional<CustomFieldsIntegration>()),
    };
}

ServiceCardLayout paymentCardLayout(IntegrationsCallsRef calls)
{
    return ServiceCardLayout{
        .name = QStringLiteral("payment"),
        .texts =
            [](const QWidget* context) {
                const auto& t = RootScope::translationsOf(context).integrations().services();
                return ServiceTexts{.title = t.paymentTitle(),
                                    .description = t.paymentLine(),
                                    .connectLabel = t.connect(),
                                    .settingsTooltip = t.settings(),
                                    .disconnectTooltip = t.disconnect(),
                                    .confirmDisconnect = t.paymentDisconnectQuestion(),
                                    .overviewSettings = t.settings(),
                                    .overviewDisconnect = t.disconnect(),
                                    .tileTitle = t.paymentTitle(),
                                    .tileSubtitle = t.paymentLine()};
            },
        .state = paymentState,
        .logo = [](QWidget* parent, ServiceState state, int size) { return stateGlyph(parent, "credit_card", state, size); },
        .connectIcon = icons::rounded("link"),
        .openSettings = [calls](QWidget* context, const Store& store) { showPaymentSettingsPanel(context, store, calls); },
        .disconnect = replaceMember(&StoreIntegrations::payment, std::optional<PaymentIntegration>()),
    };
}

ServiceCardLayout googleAnalyticsCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("googleAnalytics"),
        .texts =
            [](const QWidget* context) {
                const auto& ga = RootScope::translationsOf(context).app().integrations().googleAnalytics();
                return ServiceTexts{.title = ga.googleAnalytics(),
                                    .description = ga.connectYourStoreToGoogleAnalytics(),
                                    .connectLabel = ga.connectMyStore(),
                                    .disconnectTooltip = ga.disconnect(),
                                    .confirmDisconnect = ga.confirmDisconnectGoogleAnalyticsServiceFrom(),
                                    .overviewSettings = ga.settingsLabel(),
                                    .overviewDisconnect = ga.disconnect(),
                                    .tileTitle = ga.settingsLabel(),
                                    .tileSubtitle = ga.enableGoogleAnalyticsService()};
            },
        .state = googleAnalyticsState,
        .logo = [](QWidget* parent, ServiceState,
                   int size) { return glyphLogo(parent, icons::rounded("analytics"), kBlue, std::min(size, 40)); },
        .connectIcon = icons::rounded("link"),
        .tileClosesOverview = true,
        .openSettings = showGoogleAnalyticsSettingsPanel,
        .disconnect = replaceMember(&StoreIntegrations::googleAnalytics, std::optional<GoogleAnalyticsIntegration>()),
    };
}

}  // namespace selvo::ui::integrations
