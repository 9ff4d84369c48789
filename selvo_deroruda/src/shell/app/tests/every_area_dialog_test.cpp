// The dialog sweep's table of what the areas' own tests open and no sweep
// judged yet: the product editor's picture menu, landing page rename and
// prompt editor, the shipping method's carrier menu and the rates' fill-all,
// the integrations' settings panels and catalogue export, the analytics'
// choice, the partner wallet's scanner and the lists' menus. Each is reached
// as the merchant reaches it and audited as every_panel_test.cpp audits what
// a card opens.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"

namespace selvo::ui::testing {
namespace {

// Clarity connected on the store: its settings show on its card.
const nlohmann::ordered_json kStoreClarity = {
    {"integrations", {{"clarity", {{"active", true}, {"trackingCode", "nour4clarity"}, {"metadata", nlohmann::ordered_json::object()}}}}}};

// The store's orders going to a linked spreadsheet with no column yet: the
// file and tab choices and the add-column menu show.
const nlohmann::ordered_json kStoreSheet = {
    {"integrations",
     {{"googleSheet",
       {{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", {{"access_token", "demo-grant"}}},
        {"columns", nlohmann::ordered_json::array()}, {"metadata", nlohmann::ordered_json::object()}}}}}};

// An AI key on the store: its models can be chosen.
const nlohmann::ordered_json kStoreAi = {
    {"integrations",
     {{"ai",
       {{"active", true}, {"apiKey", "sk-demo-nour"}, {"planningModel", "gemini-flash-lite-latest"},
        {"textModel", "gemini-flash-lite-latest"}, {"imageModel", "gemini-3.1-flash-image-preview"},
        {"metadata", nlohmann::ordered_json::object()}}}}}};

const std::vector<PanelCase>& areaCases()
{
    const QString integrations = QStringLiteral("/stores/s1/integrations");
    // A store of the demo merchant without a country: its products ship by methods.
    const QString byMethods = QStringLiteral("/stores/s6/products/p160");
    const QString sheets = QStringLiteral("/stores/s1/integrations/google-sheets");
    static const std::vector<PanelCase> cases = {
        {{QStringLiteral("/stores/s11/products/p120"), QStringLiteral("media_tileMenu"), mediaTiles, firstTileMenu}, {}},
        {{QStringLiteral("/stores/s11/products/p4900"), QStringLiteral("landing_rename"),
          shown(QStringLiteral("landingPageMenu_lp4901")), wholeButton, QStringLiteral("landingPageRename")},
         {}},
        {{QStringLiteral("/stores/s1/products/p61"), QStringLiteral("modifiers_enhancePrompt"),
          through({QStringLiteral("modifiersCard")}, QStringLiteral("offersEnhance")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{byMethods, QStringLiteral("shipping_carrierMenu"),
          through({QStringLiteral("shippingCard"), QStringLiteral("methodEdit")}, QStringLiteral("carrierMenuButton")), {}, {}, {},
          {}, Qt::Key_Space},
         {}},
        {{byMethods, QStringLiteral("shipping_fillAll"),
          through({QStringLiteral("shippingCard"), QStringLiteral("methodDefaultEdit")}, QStringLiteral("ratesFillAll")), {}, {},
          {}, {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("integrations_claritySettings"), shown(QStringLiteral("claritySettings")), {}, {}, {}, {},
          Qt::Key_Space},
         {{"stores", "s1", {}, kStoreClarity}}},
        {{integrations, QStringLiteral("integrations_ecotrackSettings"), shown(QStringLiteral("ecotrackCardSettings")), {}, {}, {},
          {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("integrations_aiTextModel"),
          through({QStringLiteral("aiSettings")}, QStringLiteral("aiTextModelButton")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreAi}}},
        {{integrations, QStringLiteral("integrations_aiImageModel"),
          through({QStringLiteral("aiSettings")}, QStringLiteral("aiImageModelButton")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreAi}}},
        {{sheets, QStringLiteral("sheets_addColumn"), shown(QStringLiteral("sheetAddColumn")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreSheet}}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_period"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_period")},
         {}},
        {{QStringLiteral("/partner"), QStringLiteral("partner_scan"), shown(QStringLiteral("walletCardScan")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s1/productLandingPages"), QStringLiteral("resources_listMenu"),
          shown(QStringLiteral("resourceListMenu")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
    };
    return cases;
}

class EveryAreaDialog : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryAreaDialog, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AreaDialogs, EveryAreaDialog, ::testing::ValuesIn(areaCases()), panelCaseName);

}  // namespace
}  // namespace selvo::ui::testing
