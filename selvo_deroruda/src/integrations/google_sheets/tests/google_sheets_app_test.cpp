// The spreadsheet export in the running application against the stand-in:
// linking through the authorization page, the columns, the save followed by
// the header sync, the encoded sheet address; pictures with SCREENSHOT_DIR.
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/integrations/forms/tests/forms_fixture.h"
#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_page.h"
#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_settings.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/catalogue/product_integrations/google_sheet_file_and_tab_selector.h"
#include "selvo_deroruda/src/catalogue/product_integrations/sheet_columns_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "testing/screenshot.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <thread>

namespace selvo::ui::testing {
namespace {

using integrations::GoogleSheetsIntegrationSettings;

class SheetsApp : public FormsApp {
protected:
    void SetUp() override
    {
        FormsApp::SetUp();
        launcher = new RecordingUrlLauncher;
        scope()->addHolder<UrlLauncher>(launcher);
    }
    void TearDown() override
    {
        goLeavingEdits(QStringLiteral("/stores/s1/integrations"));
        FormsApp::TearDown();
    }

    static void link(ordered_json sheet)
    {
        ordered_json integrations = original()["integrations"];
        integrations["googleSheet"] = std::move(sheet);
        setIntegrations(integrations);
    }

    static void openPage()
    {
        AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations/google-sheets"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations/google-sheets"), 8000));
    }

    GoogleSheetsIntegrationSettings* openSettings()
    {
        openPage();
        auto* settings = waitShown<GoogleSheetsIntegrationSettings>(QStringLiteral("googleSheetsIntegrationSettings"));
        if (settings)
            waitUntil([&] {
                auto* selector = settings->findChild<GoogleSheetFileAndTabSelector*>();
                return selector && !selector->isLoadingFiles() && !selector->isLoadingTabs();
            }, 8000);
        return settings;
    }

    RecordingUrlLauncher* launcher = nullptr;
};

const ordered_json kGrant = {{"access_token", "sheets-grant-1"}};

TEST_F(SheetsApp, LinkOpensTheAuthorizationPageThenRefreshShowsTheSettings)
{
    link({{"active", true}});
    openPage();
    auto* linkButton = waitShown<QAbstractButton>(QStringLiteral("googleSheetsLink"));
    ASSERT_TRUE(linkButton);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        for (const char* language : {"ar", "fr", "en"}) {
            useLanguage(language);
            AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
            landsOn(QStringLiteral("/stores/s1/integrations"), 8000);
            openPage();
            spinEventLoop(600);
            dismissRoutes();
            spinEventLoop(300);
            selvo::testing::saveScreenshot(win(), QStringLiteral("sheets_link_") + QLatin1String(language));
        }
    useLanguage("en");
    // Every new state of the holder brings a fresh dialog: press Link once the set-up's echoes are in.
    ASSERT_TRUE(waitForQuietStores());
    linkButton = waitShown<QAbstractButton>(QStringLiteral("googleSheetsLink"));
    server->clearLog();
    // A second press while the address is asked opens no second page.
    click(linkButton);
    click(linkButton);
    ASSERT_TRUE(waitUntil([&] { return !launcher->launchedExternally.empty(); }, 8000));
    ASSERT_TRUE(waitShown(QStringLiteral("googleSheetsRefresh")));
    EXPECT_EQ(launcher->launchedExternally.size(), 1u);
    const auto asked = server->requests("GET", "/oauth2/google/sheets/auth-url");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValues("storeId"), std::vector<std::string>{"s1"});
    const QUrl consent = launcher->launchedExternally.front();
    EXPECT_TRUE(consent.path().endsWith(QStringLiteral("/oauth2/google/sheets/consent")));
    auto* refresh = waitShown<QAbstractButton>(QStringLiteral("googleSheetsRefresh"));
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(shown(QStringLiteral("googleSheetsLinkProgress")));

    // The browser completes the consent: the stand-in stores the grant.
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["googleSheet"]["oauth2"] = kGrant;
    server->put("stores", store);
    server->clearLog();
    click(refresh);
    ASSERT_TRUE(waitShown(QStringLiteral("googleSheetsIntegrationSettings")));
    const auto reads = server->requests("GET", "/stores/s1");
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().queryValues("with[]"), std::vector<std::string>{"template"});
}

// The link dialog speaks the language chosen while it is shown.
TEST_F(SheetsApp, TheLinkDialogFollowsALanguageChange)
{
    useLanguage("en");
    link({{"active", true}});
    openPage();
    ASSERT_TRUE(waitShown<QAbstractButton>(QStringLiteral("googleSheetsLink")));
    const struct {
        const char* language;
        QString link, cancel;
    } cases[] = {{"fr", QStringLiteral("Lier"), QStringLiteral("Annuler")}, {"ar", QStringLiteral("ربط"), QStringLiteral("إلغاء")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        const auto text = [](const char* name) {
            auto* button = shown<QAbstractButton>(QString::fromLatin1(name));
            return button ? button->text() : QString();
        };
        EXPECT_TRUE(waitUntil([&] { return text("googleSheetsLink") == c.link && text("googleSheetsLinkCancel") == c.cancel; }))
            << text("googleSheetsLink").toStdString() << " / " << text("googleSheetsLinkCancel").toStdString();
    }
    useLanguage("en");
}

// With no web browser the press says so, as every link does, and the dialog
// keeps its "Link" (nothing waits for a page that never opened).
TEST_F(SheetsApp, LinkWithNoWebBrowserSaysSo)
{
    useLanguage("en");
    link({{"active", true}});
    openPage();
    ASSERT_TRUE(waitForQuietStores());
    auto* linkButton = waitShown<QAbstractButton>(QStringLiteral("googleSheetsLink"));
    ASSERT_TRUE(linkButton);
    clearSnackBars();
    launcher->answer = false;
    click(linkButton);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("No web browser was found to open this link.")); }, 8000))
        << snackTexts().toStdString();
    EXPECT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_TRUE(shown(QStringLiteral("googleSheetsLink")));
    EXPECT_FALSE(shown(QStringLiteral("googleSheetsRefresh")));
    EXPECT_FALSE(shown(QStringLiteral("googleSheetsLinkProgress")));
}

TEST_F(SheetsApp, DefaultColumnsAddMenuAndDrag)
{
    link({{"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    auto* columns = settings->findChild<SheetColumnsView*>();
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->columns().size(), 22u);
    EXPECT_EQ(columns->columns().front().name, "معرف الطلب");
    EXPECT_EQ(columns->columns().back().name, "رابط");
    columns->openAddMenu();
    ASSERT_TRUE(columns->addMenu());
    EXPECT_TRUE(columns->addMenu()->actions().isEmpty());
    auto* first = columns->findChildren<QAbstractButton*>(QStringLiteral("sheetColumnEnabled")).value(0);
    ASSERT_TRUE(first);
    first->click();
    columns->openAddMenu();
    ASSERT_EQ(columns->addMenu()->actions().size(), 1);
    EXPECT_EQ(columns->addMenu()->actions().front()->text(), QString::fromUtf8("معرف الطلب"));
    // A press on the add button while its menu shows closes it, and is not given back to the button to reopen it.
    auto* add = columns->findChild<QToolButton*>(QStringLiteral("sheetAddColumn"));
    ASSERT_TRUE(add && add->isEnabled());
    QWidget* top = add->window();
    const QPoint at = add->mapTo(top, add->rect().center());
    ASSERT_TRUE(columns->addMenu()->isVisible());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(columns->addMenu()->isVisible());
    EXPECT_TRUE(columns->addMenu()->testAttribute(Qt::WA_NoMouseReplay));
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(columns->addMenu()->isVisible());
    // Clicked again, it opens with the same row.
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return columns->addMenu()->isVisible(); }));
    EXPECT_EQ(columns->addMenu()->actions().size(), 1);
    columns->addMenu()->close();
    columns->moveColumn(21, 0);
    EXPECT_EQ(columns->columns().front().name, "رابط");
    EXPECT_EQ(settings->workingCopy().columns.front().name, "رابط");
    EXPECT_TRUE(settings->canSave());
}

TEST_F(SheetsApp, SaveWaitsForTheUpdateThenSyncsTheHeaders)
{
    link({{"id", "sheet4501"}, {"name", "Orders"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    server->clearLog();
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty(); }, 8000));
    const auto all = server->requests();
    std::vector<std::string> order;
    for (const auto& request : all)
        if (request.method == "PUT" || request.path.find("sync-headers") != std::string::npos)
            order.push_back(request.method);
    EXPECT_EQ(order, (std::vector<std::string>{"PUT", "POST"}));
    const ordered_json sync = server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").front().json();
    EXPECT_EQ(sync["sheetId"], "sheet4501");
    ASSERT_EQ(sync["columns"].size(), 22u);
    for (const auto& column : sync["columns"])
        EXPECT_FALSE(column.contains("defaultValue"));
    EXPECT_EQ(sync["columns"][0]["field"], "link");
    EXPECT_EQ(lastPut("googleSheet")["oauth2"], kGrant);
    EXPECT_TRUE(waitUntil([] { return windowShows(QStringLiteral("Headers synced successfully")); }, 8000));
    EXPECT_TRUE(waitUntil([&] { return !settings->canSave(); }, 8000)) << "the holder carries the saved record";
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        for (const char* language : {"ar", "fr", "en"}) {
            useLanguage(language);
            AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
            landsOn(QStringLiteral("/stores/s1/integrations"), 8000);
            openSettings();
            spinEventLoop(600);
            dismissRoutes();
            spinEventLoop(300);
            selvo::testing::saveScreenshot(win(), QStringLiteral("sheets_settings_") + QLatin1String(language));
        }
}

TEST_F(SheetsApp, AFailedUpdateSyncsNothingAndExportOffSyncsNothing)
{
    link({{"id", "sheet4501"}, {"name", "Orders"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    server->clearLog();
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return settings->canSave(); }, 8000));
    spinEventLoop(300);
    EXPECT_TRUE(server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty());
    const QString seen = logLines().join('\n');
    EXPECT_FALSE(seen.contains(QStringLiteral("sheets-grant-1")));

    server->clearLog();
    settings->findChild<QAbstractButton*>(QStringLiteral("googleSheetsActive"))->click();
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !settings->canSave(); }, 8000));
    spinEventLoop(300);
    EXPECT_EQ(lastPut("googleSheet")["active"], false);
    EXPECT_TRUE(server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty());
}

// The grant and metadata are the server's: a renewal that reaches the page
// while it is open neither turns Save on nor is undone by the next save.
TEST_F(SheetsApp, ASaveKeepsTheGrantRenewedWhileThePageWasOpen)
{
    link({{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", kGrant}, {"metadata", {{"linkedBy", "u1"}}}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    ASSERT_FALSE(settings->canSave());

    const ordered_json renewed = {{"access_token", "sheets-grant-2"}};
    link({{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", renewed}, {"metadata", {{"linkedBy", "u2"}}}});
    ASSERT_EQ(shown(QStringLiteral("googleSheetsIntegrationSettings")), settings) << "the page was built again";
    EXPECT_FALSE(settings->canSave()) << "nothing was edited";

    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    ASSERT_TRUE(settings->canSave());
    server->clearLog();
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    const ordered_json sent = lastPut("googleSheet");
    EXPECT_EQ(sent["oauth2"], renewed);
    EXPECT_EQ(sent["metadata"], (ordered_json{{"linkedBy", "u2"}}));
    EXPECT_EQ(sent["columns"][0]["field"], "link");
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty(); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !settings->canSave(); }, 8000));

    // Renewed again by the answer of a write the save waits behind: the save is built on that answer.
    settings->findChild<SheetColumnsView*>()->moveColumn(0, 21);
    ordered_json answered = server->item("stores", "s1");
    const ordered_json again = {{"access_token", "sheets-grant-3"}};
    answered["integrations"]["googleSheet"]["oauth2"] = again;
    server->clearLog();
    // The platform renews it as it stores that write.
    auto arrived = std::make_shared<std::atomic<int>>(0);
    server->route("PUT", "/stores/s1",
                  [arrived, answered, stand = server.get()](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                      if (++*arrived != 1)
                          return std::nullopt;
                      std::this_thread::sleep_for(std::chrono::milliseconds(400));
                      return selvo::testing::Answer::json(200, stand->put("stores", answered));
                  });
    auto before = integrations::saveIntegration(win(), current(), [](StoreIntegrations&) {}, {.publishAndClose = false});
    settings->save();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    EXPECT_EQ(lastPut("googleSheet")["oauth2"], again);
    EXPECT_EQ(lastPut("googleSheet")["columns"][0]["field"], "id");
    selvo::testing::runTask(std::move(before));
}

// A teammate's change while the page is open: a save sends what the page
// changed and leaves the rest as the store holds it then.
TEST_F(SheetsApp, ASaveKeepsWhatATeammateChangedWhileThePageWasOpen)
{
    link({{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);

    // The teammate turns the export off and picks another tab.
    link({{"id", "sheet4502"}, {"name", "Ventes"}, {"active", false}, {"oauth2", kGrant}});
    ASSERT_EQ(shown(QStringLiteral("googleSheetsIntegrationSettings")), settings);
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    server->clearLog();
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    const ordered_json sent = lastPut("googleSheet");
    EXPECT_EQ(sent["active"], false);
    EXPECT_EQ(sent["id"], "sheet4502");
    EXPECT_EQ(sent["name"], "Ventes");
    EXPECT_EQ(sent["columns"][0]["field"], "link");
    ASSERT_TRUE(waitForQuietStores());
    EXPECT_TRUE(server->requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty())
        << "the export is off as saved";

    // The merchant's own switch goes over the store's as it stands.
    ordered_json turnedOn = server->item("stores", "s1")["integrations"]["googleSheet"];
    turnedOn["active"] = true;
    link(turnedOn);
    server->clearLog();
    settings->findChild<QAbstractButton*>(QStringLiteral("googleSheetsActive"))->click();
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_EQ(lastPut("googleSheet")["active"], false);
    EXPECT_EQ(lastPut("googleSheet")["columns"][0]["field"], "link") << "saved before, not sent again as changed";
}

// Columns arranged here that a teammate set otherwise meanwhile: the save
// sends nothing and names them; saved again, the page's columns go.
TEST_F(SheetsApp, ColumnsChangedHereAndByATeammateAreToldBeforeTheyGo)
{
    link({{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    ordered_json theirs = server->item("stores", "s1")["integrations"]["googleSheet"];
    theirs["columns"] = {{{"field", "id"}, {"name", "Order"}, {"enabled", true}}};
    link(theirs);
    server->clearLog();
    settings->save();
    ASSERT_TRUE(waitUntil([] {
        return snackTexts().contains(QStringLiteral("Changed elsewhere while you were editing: Google Sheets Columns."));
    }, 8000)) << snackTexts().toStdString();
    EXPECT_TRUE(puts().empty());
    ASSERT_TRUE(waitUntil([&] { return settings->canSave(); }, 8000));
    settings->save();
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_EQ(lastPut("googleSheet")["columns"][0]["field"], "link");
    EXPECT_EQ(lastPut("googleSheet")["columns"].size(), 22u);
}

// A language chosen while the page is open: the bar and the cards read it,
// the unsaved columns stay and Save still sends them.
TEST_F(SheetsApp, ALanguageChangeRetitlesThePageAndKeepsTheUnsavedColumns)
{
    link({{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    const struct {
        const char* code;
        QString title;
        QString save;
        QString columns;
    } cases[] = {{"fr", QStringLiteral("Paramètres Google Sheets"), QStringLiteral("Enregistrer"),
                  QStringLiteral("Personnaliser les colonnes")},
                 {"ar", QStringLiteral("إعدادات جداول Google Sheet"), QStringLiteral("حفظ"), QStringLiteral("تخصيص الأعمدة")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        auto* title = shown<QLabel>(QStringLiteral("googleSheetsTitle"));
        auto* save = shown<QPushButton>(QStringLiteral("googleSheetsSave"));
        ASSERT_TRUE(title && save);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(save->text(), c.save);
        EXPECT_TRUE(windowShows(c.columns));
        ASSERT_TRUE(waitUntil([&] { return settings->canSave(); }, 8000));
        EXPECT_EQ(settings->findChild<SheetColumnsView*>()->columns().front().name, "رابط");
    }
    server->clearLog();
    click(shown(QStringLiteral("googleSheetsSave")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_EQ(lastPut("googleSheet")["columns"][0]["field"], "link");
}

// Columns moved and not saved: leaving asks, Cancel keeps the page and the
// order; once saved the page goes without a question.
TEST_F(SheetsApp, UnsavedColumnsAskBeforeLeaving)
{
    link({{"id", "sheet4501"}, {"name", "Orders"}, {"active", true}, {"oauth2", kGrant}});
    QPointer<GoogleSheetsIntegrationSettings> settings = openSettings();
    ASSERT_TRUE(settings);
    const QString page = QStringLiteral("/stores/s1/integrations/google-sheets");
    const QString hub = QStringLiteral("/stores/s1/integrations");
    settings->findChild<SheetColumnsView*>()->moveColumn(21, 0);
    AppFixture::application->router()->go(hub);
    QPushButton* cancel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cancel = shown<QPushButton>(QStringLiteral("confirmCancel"))) != nullptr; }, 8000));
    click(cancel);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::application->router()->isAskingToLeave(); }, 8000));
    EXPECT_EQ(AppFixture::application->router()->location(), page);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->workingCopy().columns.front().field.value_or(""), "link");

    settings->save();
    ASSERT_TRUE(waitUntil([] { return windowShows(QStringLiteral("Headers synced successfully")); }, 8000));
    AppFixture::application->router()->go(hub);
    EXPECT_TRUE(landsOn(hub, 8000));
    EXPECT_FALSE(shown(QStringLiteral("confirmCancel")));
}

TEST_F(SheetsApp, OpenSheetInGoogleEncodesTheIdAsOneSegment)
{
    link({{"id", "a/b"}, {"name", "Orders"}, {"active", true}, {"oauth2", kGrant}});
    GoogleSheetsIntegrationSettings* settings = openSettings();
    ASSERT_TRUE(settings);
    auto* open = waitShown<QAbstractButton>(QStringLiteral("sheetOpenInGoogle"));
    ASSERT_TRUE(open);
    click(open);
    ASSERT_FALSE(launcher->launched.empty());
    EXPECT_EQ(launcher->launched.back().toString(QUrl::FullyEncoded).toStdString(),
              "https://docs.google.com/spreadsheets/d/a%2Fb");
}

TEST_F(SheetsApp, HubCardAndPanel)
{
    link({{"active", true}, {"oauth2", kGrant}});
    AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
    QWidget* card = waitShown(QStringLiteral("googleSheetsCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(waitShown(QStringLiteral("googleSheetsDisconnect")));
    const auto openOverview = [&] {
        auto* frame = waitShown(QStringLiteral("googleSheetsCard"))->findChild<SelvoCard*>();
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
        return waitShown(QStringLiteral("googleSheetsOverview"));
    };
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        for (const char* language : {"ar", "fr", "en"}) {
            useLanguage(language);
            dismissRoutes();
            openOverview();
            spinEventLoop(600);
            selvo::testing::saveScreenshot(win(), QStringLiteral("sheets_hub_panel_") + QLatin1String(language));
        }
    useLanguage("en");
    dismissRoutes();
    ASSERT_TRUE(openOverview());
    click(waitShown<QAbstractButton>(QStringLiteral("googleSheetsOverviewSettings")));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations/google-sheets"), 8000));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("googleSheetsOverview")); }, 8000));
}

}  // namespace
}  // namespace selvo::ui::testing
