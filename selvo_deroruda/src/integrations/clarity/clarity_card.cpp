#include "selvo_deroruda/src/integrations/clarity/clarity_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"

namespace selvo::ui::integrations {

ServiceState clarityState(const StoreIntegrations& record)
{
    const bool present = record.clarity.has_value();
    return {.present = present, .active = present && record.clarity->active};
}

ServiceCardLayout clarityCardLayout()
{
    return {
        .name = QStringLiteral("clarity"),
        .texts =
            [](const QWidget* context) {
                const auto& clarity = RootScope::translationsOf(context).app().integrations().clarity();
                return ServiceTexts{.title = QStringLiteral("Microsoft Clarity"),
                                    .description = clarity.sessionRecordingsAndHeatmapsForYour(),
                                    .connectLabel = clarity.connect(),
                                    .settingsTooltip = clarity.claritySettings(),
                                    .disconnectTooltip = clarity.disconnect(),
                                    .confirmDisconnect = clarity.disconnectMicrosoftClarityFromThisStore(),
                                    .overviewSettings = clarity.claritySettings(),
                                    .overviewDisconnect = clarity.disconnect(),
                                    .tileTitle = clarity.claritySettings(),
                                    .tileSubtitle = clarity.projectIdOptionalApiKeyAnd(),
                                    .panelConnectLabel = clarity.wizard().connectClarity()};
            },
        .state = clarityState,
        .logo =
            [](QWidget* parent, ServiceState state, int size) {
                const QColor indigo(0x3F, 0x51, 0xB5);
                const QColor grey(0x9E, 0x9E, 0x9E);
                return glyphLogo(parent, icons::rounded("visibility"), state.active ? indigo : grey, std::min(size, 40));
            },
        .connectIcon = icons::rounded("link"),
        .cardDisconnectMode = DisconnectMode::waited,
        .overviewDisconnectMode = DisconnectMode::waited,
        .connectOpens = showClaritySetupWizard,
        .openSettings = showClaritySettingsPanel,
        .disconnect = replaceMember(&StoreIntegrations::clarity, std::optional<ClarityIntegration>()),
        .tiles =
            [](const QWidget* context, const Store&) {
                const auto& clarity = RootScope::translationsOf(context).app().integrations().clarity();
                return QList<ServiceAction>{
                    {.name = QStringLiteral("claritySettingsTile"),
                     .icon = icons::rounded("settings"),
                     .title = clarity.claritySettings(),
                     .subtitle = clarity.projectIdOptionalApiKeyAnd(),
                     .closesOverview = false,
                     .open = showClaritySettingsPanel},
                    {.name = QStringLiteral("clarityEditSetupTile"),
                     .icon = icons::rounded("link"),
                     .title = clarity.wizard().editSetup(),
                     .subtitle = clarity.wizard().updateProjectIdOptionalApiKey(),
                     .closesOverview = true,
                     .open = showClaritySetupWizard}};
            },
    };
}

}  // namespace selvo::ui::integrations
