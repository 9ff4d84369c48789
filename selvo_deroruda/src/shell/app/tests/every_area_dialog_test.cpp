// The dialog sweep's table of what only the areas' own tests opened: the
// product editor's picture menu, landing page rename and prompt editor, the
// landing page wizard's picture rename, the shipping method's carrier menu and
// the rates' fill-all, the store set-up's member menu, the integrations'
// settings panels, model menus, catalogue export, country picker and
// spreadsheet dialogs, the analytics' choice, the partner wallet's scanner,
// the landing image preview, the lists' menus and the landing pages' advanced
// filter builder. Each is reached as the merchant reaches it, on records
// staged for it, and audited as every_panel_test.cpp audits what a card opens.
// What opens by itself (the update offer, the recording's preview) has a test
// of its own on the same audits.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/record_preview_dialog.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"
#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"
#include "selvo_deroruda/src/shell/update/update_dialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

// Clarity connected on the store: its settings show on its card.
const nlohmann::ordered_json kStoreClarity = {
    {"integrations",
     {{"clarity", {{"active", true}, {"trackingCode", "nour4clarity"}, {"metadata", nlohmann::ordered_json::object()}}}}}};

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

// The store's orders checked for their shipping country: its countries can be chosen.
const nlohmann::ordered_json kStoreCountries = {
    {"integrations",
     {{"security", {{"options", {{"countries", {{"active", true}, {"treatment", "block"}, {"blocked", {"MA"}}}}}}}}}}};

const QString kAreaLandingPages = QStringLiteral("/stores/s1/productLandingPages");

QWidget* landingGenerations() { return visible<landing_images::LandingHistoryCanvas>(); }

// The first finished generation of the history (one with a menu): a tap on its
// picture previews it, in a sheet while the window is narrow.
std::optional<QRect> finishedGeneration(QWidget* view)
{
    auto* canvas = static_cast<landing_images::LandingHistoryCanvas*>(view);
    for (std::size_t row = 0; row < canvas->data().rows.size(); ++row)
        if (!canvas->menuButtonRect(row).isEmpty())
            return scrolledTo(view, QRect(canvas->rowRect(row).topLeft() + QPoint(32, 32), QSize(16, 16)));
    return std::nullopt;
}

// The landing pages' created-date chip, the filter applied first from the
// filter menu (Created Date, Today): a chip of an applied filter opens its menu.
QWidget* createdTodayChip()
{
    const QString name = QStringLiteral("filterChip_braxo_created_at");
    if (QWidget* chip = visible<QWidget>(name))
        return chip;
    QPointer<QWidget> opener;
    pressPainted({kAreaLandingPages, {}, shown(QStringLiteral("filterMenuToggle")), wholeButton,
                  QStringLiteral("filterEntry_Created_Date/filterEntry_Today")},
                 opener);
    waitUntil([&] { return visible<QWidget>(name) != nullptr; }, 5000);
    return visible<QWidget>(name);
}

// A member's menu button on the store set-up's members step: the set-up
// started again from the settings, walked by its Next from the keys.
QWidget* onboardingMemberMore()
{
    const QString name = QStringLiteral("modularMemberMore");
    if (QWidget* more = visible<QWidget>(name))
        return more;
    if (!through({QStringLiteral("settingsTile_restartSetup")}, QStringLiteral("onboardingStage"))())
        return nullptr;
    for (int step = 0; step < 8 && !visible<QWidget>(name); ++step) {
        QWidget* next = nullptr;
        if (!waitUntil([&] { return (next = visible<QWidget>(QStringLiteral("onboardingNext"))) && next->isEnabled(); },
                       5000))
            return nullptr;
        QWidget* stage = visible<QWidget>(QStringLiteral("onboardingStage"));
        const QString counter = visible<QLabel>(QStringLiteral("onboardingCounter"))
                                    ? visible<QLabel>(QStringLiteral("onboardingCounter"))->text()
                                    : QString();
        AppFixture::window->activateWindow();
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        waitUntil([&] {
            auto* now = visible<QLabel>(QStringLiteral("onboardingCounter"));
            return visible<QWidget>(name) || !stage || (now && now->text() != counter);
        }, 5000);
        settle(300);
    }
    return visible<QWidget>(name);
}

// The versions button of the image studio's first generation, a prompt run to its picture first.
QWidget* studioVersionsAfterAPicture()
{
    const auto versions = [] {
        for (QWidget* button : AppFixture::window->findChildren<QWidget*>())
            if (button->objectName().startsWith(QLatin1String("studioVersionsButton_")) && button->isVisible())
                return button;
        return static_cast<QWidget*>(nullptr);
    };
    if (QWidget* shown = versions())
        return shown;
    if (!exportAfterAPicture())
        return nullptr;
    waitUntil([&] { return versions() != nullptr; }, 8000);
    return versions();
}

const std::vector<PanelCase>& areaCases()
{
    const QString integrations = QStringLiteral("/stores/s1/integrations");
    // A store of the demo merchant without a country: its products ship by methods.
    const QString byMethods = QStringLiteral("/stores/s6/products/p160");
    const QString sheets = QStringLiteral("/stores/s1/integrations/google-sheets");
    const QString orders = QStringLiteral("/stores/s1/orders");
    const PaintedCase newSavedFilter{orders, {}, shown(QStringLiteral("filterMenuToggle")), wholeButton,
                                     QStringLiteral("noSavedFiltersEntry")};
    const PaintedCase dateRange{orders, {}, shown(QStringLiteral("filterMenuToggle")), wholeButton,
                                QStringLiteral("filterMenuItem_date")};
    static const std::vector<PanelCase> cases = {
        {{QStringLiteral("/stores/s1/productLandingPages/create/wizard"), QStringLiteral("wizard_imageLabel"), wizardPictures, {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s11/products/p120"), QStringLiteral("media_tileMenu"), mediaTiles, firstTileMenu}, {}},
        // Wide only: at 460 the editor's tab strip scrolls sideways and the page's
        // menu button stands outside its view until the strip is scrolled.
        {{.location = QStringLiteral("/stores/s11/products/p4900"), .name = QStringLiteral("landing_rename"),
          .view = shown(QStringLiteral("landingPageMenu_lp4901")), .part = wholeButton,
          .entry = QStringLiteral("landingPageRename"), .widths = {1280}},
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
        {{integrations + QStringLiteral("/security"), QStringLiteral("security_countries"),
          through({QStringLiteral("securityTileHead-countries")}, QStringLiteral("securityChooseCountries")), {}, {}, {}, {},
          Qt::Key_Space},
         {{"stores", "s1", {}, kStoreCountries}}},
        {{integrations, QStringLiteral("integrations_aiTextModel"),
          through({QStringLiteral("aiSettings")}, QStringLiteral("aiTextModelButton")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreAi}}},
        {{integrations, QStringLiteral("integrations_aiImageModel"),
          through({QStringLiteral("aiSettings")}, QStringLiteral("aiImageModelButton")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreAi}}},
        {{sheets, QStringLiteral("sheets_manualEntry"), shown(QStringLiteral("sheetManualEntryButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {{"stores", "s1", {}, kStoreSheet}}},
        {{sheets, QStringLiteral("sheets_addColumn"), shown(QStringLiteral("sheetAddColumn")), {}, {}, {}, {}, Qt::Key_Space},
         {{"stores", "s1", {}, kStoreSheet}}},
        {{QStringLiteral("/stores/s1/settings"), QStringLiteral("onboarding_memberMenu"), onboardingMemberMore, {}, {}, {}, {},
          Qt::Key_Space},
         {{"stores", "s1"}}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_period"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_period")},
         {}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_status"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_status")},
         {}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_product"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_product")},
         {}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_label"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_label")},
         {}},
        {{QStringLiteral("/stores/s1/analytics"), QStringLiteral("analytics_confirmer"), shown(QStringLiteral("addFilter")),
          wholeButton, QStringLiteral("addFilter_confirmer")},
         {}},
        {{QStringLiteral("/partner"), QStringLiteral("partner_scan"), shown(QStringLiteral("walletCardScan")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{kAreaLandingPages, QStringLiteral("resources_listMenu"), shown(QStringLiteral("resourceListMenu")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{kAreaLandingPages, QStringLiteral("resources_filterChipMenu"), createdTodayChip, {}, {}, {}, {}, Qt::Key_Space}, {}},
        {{QStringLiteral("/tools/imageLandingPageGen"), QStringLiteral("landing_previewSheet"), landingGenerations,
          finishedGeneration, {}, {}, {}, Qt::Key_Menu, false, {460}},
         {}},
        {{orders, QStringLiteral("filters_newSaved"), shown(QStringLiteral("filterMenuToggle")), wholeButton,
          QStringLiteral("noSavedFiltersEntry")},
         {}},
        {{orders, QStringLiteral("filters_conditionField"),
          flowInside(newSavedFilter, QStringLiteral("conditionFieldButton"), {QStringLiteral("addConditionButton")}), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("filters_conditionOperation"),
          flowInside(newSavedFilter, QStringLiteral("conditionOperationButton"), {QStringLiteral("addConditionButton")}), {}, {},
          {}, {}, Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("filters_dateRange"), shown(QStringLiteral("filterMenuToggle")), wholeButton,
          QStringLiteral("filterMenuItem_date")},
         {}},
        {{orders, QStringLiteral("filters_startDate"), flowInside(dateRange, QStringLiteral("startDateButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("filters_startTime"), flowInside(dateRange, QStringLiteral("startTimeButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("filters_endDate"), flowInside(dateRange, QStringLiteral("endDateButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("filters_endTime"), flowInside(dateRange, QStringLiteral("endTimeButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/partner"), QStringLiteral("partner_receive"), shown(QStringLiteral("walletCardReceive")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/partner"), QStringLiteral("partner_send"), shown(QStringLiteral("sendMoneyCardButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s1/settings/custom-statuses"), QStringLiteral("statuses_colorPicker"),
          through({QStringLiteral("statusEdit")}, QStringLiteral("statusColorChoose")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        // Wide only: a narrow window keeps the generations in a drawer.
        {{QStringLiteral("/tools/imageGen"), QStringLiteral("studio_versions"), studioVersionsAfterAPicture, {}, {}, {}, {},
          Qt::Key_Space, false, {1280}},
         {}},
        {{QStringLiteral("/profile"), QStringLiteral("profile_password"), shown(QStringLiteral("profileEditPassword")), {}, {}, {},
          {}, Qt::Key_Space},
         {}},
        {{kAreaLandingPages, QStringLiteral("resources_advancedFilter"), shown(QStringLiteral("filterMenuToggle")), wholeButton,
          QStringLiteral("filterEntry_advancedFilter")},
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

// The control `control` inside the panel the card `card` opens, pressed from the
// keys, where the panel closes before what the control opens shows: counted
// from before the card's panel, what shows then is what opened.
Press pressReplacingPanel(QString card, QString control, QString shows)
{
    return [card = std::move(card), control = std::move(control), shows = std::move(shows)](QPointer<QWidget>& opener) -> Opened {
        OverlayHost* host = OverlayHost::of(AppFixture::window.get());
        const int routesBefore = int(host->routes().size());
        const int panelsBefore = menuPanelsOpen();
        const QString location = AppFixture::application->router()->location();
        opener = sideCard(card)();
        QWidget* button = through({card}, control)();
        if (!opener || !button)
            return {};
        AppFixture::window->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        waitUntil([&] { return visible<QWidget>(shows) != nullptr; }, 5000);
        return waitOpened(routesBefore, location, panelsBefore);
    };
}

// What opens by itself, no control of the page opening it: the update offer
// (optional and mandatory) as the start-up shows it, and a recording's preview
// as a recording ended shows it. Each is audited as the tables' places are.
struct SelfOpening {
    const char* name;
    QString location;
    std::function<void()> open;
    QString shows;  // the object name of what opens
};

class AreaSelfOpening : public DialogSweep, public ::testing::WithParamInterface<SelfOpening> {};

const std::vector<SelfOpening>& selfOpening()
{
    const auto offer = [](bool mandatory) {
        return [mandatory] {
            showMerchantDesktopUpdateDialog(
                AppFixture::window.get(),
                {.whatsnew = QStringLiteral("- Faster order lists\n- Receipts in Arabic"), .mandatory = mandatory});
        };
    };
    static const std::vector<SelfOpening> cases = {
        {"update_offer", QStringLiteral("/stores"), offer(false), QStringLiteral("merchantDesktopUpdateDialog")},
        {"update_mandatory", QStringLiteral("/stores"), offer(true), QStringLiteral("merchantDesktopUpdateDialog")},
        {"recording_preview", QStringLiteral("/stores/s1/products/p2"),
         [] {
             const QByteArray bytes(4096, '\x01');
             showRecordAudioPreviewDialog(AppFixture::window.get(),
                                          SelvoUploadFile{QStringLiteral("note-vocale.m4a"), bytes.size(), bytes});
         },
         QStringLiteral("recordPreviewDialog")},
    };
    return cases;
}

TEST_P(AreaSelfOpening, OpensAndAnswersKeys)
{
    const SelfOpening& c = GetParam();
    const DialogCase on{c.location, {}};
    const Press press = [&c](QPointer<QWidget>& opener) -> Opened {
        opener = nullptr;
        const BeforePress before = BeforePress::take();
        c.open();
        waitUntil([&] { return visible<QWidget>(c.shows) != nullptr; }, 8000);
        return before.opened();
    };
    const QStringList faults = auditOpener(on, QString::fromLatin1(c.name), press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what opens by itself: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(AreaDialogs, AreaSelfOpening, ::testing::ValuesIn(selfOpening()),
                         [](const ::testing::TestParamInfo<SelfOpening>& info) { return std::string(info.param.name); });

class AreaSavedFilters : public DialogSweep {};

// The orders' saved filter's delete question, from the trash button of its row
// in the filter menu (a saved filter staged first): audited as the tables'
// places are; the focus goes back to the menu's button.
TEST_F(AreaSavedFilters, DeleteQuestionOpensAndAnswersKeys)
{
    using orders_toolbar::readSavedFilters;
    using orders_toolbar::writeSavedFilters;
    signInAsDemo();
    const QString orders = QStringLiteral("/stores/s1/orders");
    auto* preferences = application->scope()->holder<PreferencesStore>();
    const std::vector<SavedFilter> kept = readSavedFilters(preferences);
    const SavedFilter vip{.id = "sf-vip", .name = "Clients VIP", .queryJson = Json::parse(R"({"tag":"VIP"})")};
    const Press press = [&](QPointer<QWidget>& opener) -> Opened {
        if (readSavedFilters(preferences).empty()) {
            writeSavedFilters(preferences, {vip});
            application->router()->go(QStringLiteral("/stores/s1/analytics"));  // the list reads them as it is built
            landsOn(QStringLiteral("/stores/s1/analytics"), 8000);
            application->router()->go(orders);
            landsOn(orders, 8000);
        }
        opener = nullptr;
        QWidget* toggle = nullptr;
        if (!waitUntil([&] { return (toggle = visible<QWidget>(QStringLiteral("filterMenuToggle"))) != nullptr; }, 8000))
            return {};
        QTest::mouseClick(toggle, Qt::LeftButton);
        QWidget* remove = nullptr;
        if (!waitUntil([&] {
                QWidget* menu = QApplication::activePopupWidget();
                remove = menu ? menu->findChild<QWidget*>(QStringLiteral("deleteSavedFilterButton")) : nullptr;
                return remove && remove->isVisible();
            }, 5000))
            return {};
        opener = toggle;
        const BeforePress before = BeforePress::take();
        QTest::mouseClick(remove, Qt::LeftButton);
        return before.opened();
    };
    const QStringList faults = auditOpener(DialogCase{orders, {}}, QStringLiteral("savedFilter_delete"), press);
    writeSavedFilters(preferences, kept);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the saved filter's delete question";
}

class AreaPickers : public DialogSweep {};

// The kit's date picker from the orders' date range, in a narrow window: the
// whole week shows (the calendar asked for 763 px, so the card cut it to three
// days), and its month button holds its month's name, in the language of the
// moment once switched while it is open.
TEST_F(AreaPickers, TheDatePickerShowsItsWholeWeekInItsLanguage)
{
    const QString orders = QStringLiteral("/stores/s1/orders");
    ASSERT_TRUE(onRoute({orders, {}}, 460));
    const PaintedCase dateRange{orders, {}, shown(QStringLiteral("filterMenuToggle")), wholeButton,
                                QStringLiteral("filterMenuItem_date")};
    QWidget* start = flowInside(dateRange, QStringLiteral("startDateButton"))();
    ASSERT_TRUE(start);
    window->activateWindow();
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = visible<QCalendarWidget>(QStringLiteral("datePickerCalendar"))); }, 5000));
    for (const char* code : {"en", "fr", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(useLanguage(code));
        settle(200);
        const QWidget* card = calendar->parentWidget();
        const QRect place(calendar->mapTo(card, QPoint(0, 0)), calendar->size());
        EXPECT_LE(calendar->minimumSizeHint().width(), calendar->width());
        EXPECT_TRUE(card->rect().contains(place)) << "the calendar stands out of its card";
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_TRUE(month);
        const QLocale locale = i18n::formattingLocale(*i18n::localeFromCode(QString::fromLatin1(code)));
        EXPECT_EQ(month->text(), locale.standaloneMonthName(calendar->monthShown()));
        EXPECT_GE(month->width(), month->fontMetrics().horizontalAdvance(month->text()));
    }
    closeWhatOpened(0, orders);
}

// A card's panel whose control closes it and opens another place in its stead:
// the Meta pixel's catalogue tile (its export dialog), Clarity's Connect (its
// setup wizard).
struct ReplacingPanel {
    const char* name;
    QString card;
    QString control;
    QString shows;  // the object name of what opens
};

void PrintTo(const ReplacingPanel& c, std::ostream* out)
{
    *out << c.name;
}

class AreaReplacingPanels : public DialogSweep, public ::testing::WithParamInterface<ReplacingPanel> {};

TEST_P(AreaReplacingPanels, OpensAndAnswersKeys)
{
    const ReplacingPanel& c = GetParam();
    signInAsDemo();
    const DialogCase on{QStringLiteral("/stores/s1/integrations"), {}};
    const Press press = pressReplacingPanel(c.card, c.control, c.shows);
    ASSERT_TRUE(onRoute(on));
    QPointer<QWidget> opener;
    ASSERT_TRUE(press(opener).route) << c.control.toStdString() << " opens nothing";
    closeWhatOpened(0, on.location);
    const QStringList faults = auditOpener(on, QString::fromLatin1(c.name), press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what " << c.control.toStdString() << " opens";
}

INSTANTIATE_TEST_SUITE_P(
    ReplacingPanels, AreaReplacingPanels,
    ::testing::Values(ReplacingPanel{"integrations_metaCatalog", QStringLiteral("metaPixelCard"), QStringLiteral("metaPixelCatalogTile"),
                                     QStringLiteral("catalogCsvDialogRoute")},
                      ReplacingPanel{"integrations_claritySetup", QStringLiteral("clarityCard"), QStringLiteral("clarityPanelConnect"),
                                     QStringLiteral("claritySetupWizard")}),
    [](const ::testing::TestParamInfo<ReplacingPanel>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selvo::ui::testing
