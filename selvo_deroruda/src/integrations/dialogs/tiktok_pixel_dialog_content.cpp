#include "selvo_deroruda/src/integrations/dialogs/tiktok_pixel_dialog_content.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/dialogs/pixel_settings_panel.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

namespace selvo::ui::integrations {

namespace {

PixelFormTexts tiktokTexts(const i18n::Translations& texts)
{
    const auto& t = texts.app().integrations().tiktokPixel();
    const auto& s = t.settings();
    const auto& d = t.addPixelDialog();
    return platformPixelFormTexts(t, {.title = s.tikTokPixelSettings(),
                                      .modeTitles = {s.serverOnly()},
                                      .tip = d.enterYourTikTokPixelIdFrom(),
                                      .whereToFindAnswer = d.inTikTokAdsManagerOpenAssets(),
                                      .idHint = QStringLiteral("C4B7D2E9F1A3H6K8M5N2"),
                                      .idNote = d.alphanumericIdFromTikTokAdsManager(),
                                      .keyLabel = t.accessToken(),
                                      .keyHint = QStringLiteral("a7Xk29QbLm4T..."),
                                      .keyNote = d.optionalRequiredForServerSideEvents()});
}

PixelFormSpec tiktokSpec()
{
    return {.name = QStringLiteral("tiktokPixel"),
            .mark = QStringLiteral(":/assets/integrations/tiktok/icon.png"),
            .eventCount = 10,
            .eventTitle = [](const QObject* view,
                             int event) { return localizedTiktokPixelEventTitle(view, TiktokPixelEvent(event)); },
            .texts = [](const QObject* view) { return tiktokTexts(RootScope::translationsOf(view)); }};
}

FieldNames tiktokPixelFieldNames()
{
    return pixelFieldNames("tiktokPixel", tiktokTexts, [](const i18n::Translations& t, std::string_view wire) {
        const std::optional<TiktokPixelEvent> event = enumFromWire<TiktokPixelEvent>(wire);
        return event ? localizedTiktokPixelEventTitle(t, *event) : QString();
    });
}

}  // namespace

TiktokPixelDialogContent::TiktokPixelDialogContent(std::optional<TiktokPixelIntegration> integration, std::string storeId,
                                               OnSave onSave, QWidget* parent)
    : PixelSettingsForm(tiktokSpec(), pixelFormValues(integration), parent), m_integration(std::move(integration)),
      m_storeId(std::move(storeId)), m_onSave(std::move(onSave))
{
}

QCoro::Task<> TiktokPixelDialogContent::save(PixelFormValues values)
{
    const ReraviriStoresBloc* holder = ReraviriStoresBloc::of(this);
    const auto rules =
        preservedTiktokStatusRules(holder ? holder->state().store : std::nullopt, m_storeId, m_integration);
    TiktokPixelIntegration record = tiktokPixelRecord(m_integration, values, rules);
    if (!m_onSave)
        co_return;
    auto saving = m_onSave(std::move(record));
    co_await std::move(saving);
}

TiktokPixelDialogContent* showTiktokPixelSettingsPanel(QWidget* context, const Store& store)
{
    return openPixelSettingsPanel<TiktokPixelDialogContent>(context, store, &StoreIntegrations::tiktokPixel,
                                                            PixelStatusRulesPlatform::tiktok, tiktokPixelFieldNames(),
                                                            QStringLiteral("tiktokPixelSettingsPanel"));
}

}  // namespace selvo::ui::integrations
