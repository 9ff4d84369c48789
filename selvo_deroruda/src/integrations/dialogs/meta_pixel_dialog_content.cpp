#include "selvo_deroruda/src/integrations/dialogs/meta_pixel_dialog_content.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_business_card.h"
#include "selvo_deroruda/src/integrations/dialogs/pixel_settings_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

PixelFormTexts metaPixelFormTexts(const i18n::Translations& texts)
{
    const auto& t = texts.app().integrations().metaPixel();
    const auto& s = t.settings();
    const auto& d = t.addPixelDialog();
    return platformPixelFormTexts(t, {.title = s.metaPixelSettings(),
                                      .modeTitles = {s.serverOnlyCapi()},
                                      .tip = d.enterYourPixelIdFromMeta(),
                                      .whereToFindAnswer = d.openMetaEventsManagerGoTo(),
                                      .idHint = QStringLiteral("123456789012XXXXXXXX"),
                                      .idNote = d.usually1516DigitsEventsManager(),
                                      .keyLabel = t.apiKeyOptional(),
                                      .keyHint = QStringLiteral("EAAGm0PX4ZCp..."),
                                      .keyNote = d.optionalRequiredForServerOnlyReporting()});
}

PixelFormSpec metaSpec()
{
    return {.name = QStringLiteral("metaPixel"),
            .mark = QStringLiteral(":/assets/integrations/meta/icon.png"),
            .eventCount = 6,
            .eventTitle = [](const QObject* view,
                             int event) { return localizedMetaPixelEventTitle(view, MetaPixelEvent(event)); },
            .texts = [](const QObject* view) { return metaPixelFormTexts(RootScope::translationsOf(view)); }};
}

FieldNames metaPixelFieldNames()
{
    return pixelFieldNames("metaPixel", metaPixelFormTexts, [](const i18n::Translations& t, std::string_view wire) {
        const std::optional<MetaPixelEvent> event = enumFromWire<MetaPixelEvent>(wire);
        return event ? localizedMetaPixelEventTitle(t, *event) : QString();
    });
}

}  // namespace

MetaPixelDialogContent::MetaPixelDialogContent(std::optional<MetaPixelIntegration> integration, std::string storeId,
                                               OnSave onSave, IntegrationsCallsRef calls, QWidget* parent)
    : PixelSettingsForm(metaSpec(), pixelFormValues(integration), parent), m_integration(std::move(integration)),
      m_storeId(std::move(storeId)), m_onSave(std::move(onSave))
{
    topSlot()->addWidget(new MetaBusinessCard(this, std::move(calls)));
}

QCoro::Task<> MetaPixelDialogContent::save(PixelFormValues values)
{
    const ReraviriStoresBloc* holder = ReraviriStoresBloc::of(this);
    const auto rules =
        preservedMetaStatusRules(holder ? holder->state().store : std::nullopt, m_storeId, m_integration);
    MetaPixelIntegration record = metaPixelRecord(m_integration, values, m_grant, rules);
    if (!m_onSave)
        co_return;
    auto saving = m_onSave(std::move(record));
    co_await std::move(saving);
}

MetaPixelDialogContent* showMetaPixelSettingsPanel(QWidget* context, const Store& store, IntegrationsCallsRef calls)
{
    return openPixelSettingsPanel<MetaPixelDialogContent>(context, store, &StoreIntegrations::metaPixel,
                                                          PixelStatusRulesPlatform::meta, metaPixelFieldNames(),
                                                          QStringLiteral("metaPixelSettingsPanel"), std::move(calls));
}

}  // namespace selvo::ui::integrations
