// The webhooks screen, its dialogs and the hub card in the running
// application against the stand-in server: what each action sends, the test
// results, failures, and screenshots in three languages with SCREENSHOT_DIR.
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/integrations/page/tests/screen_app_fixture.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_style.h"
#include "selvo_deroruda/src/integrations/webhooks/webhooks_service.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/integrations/webhooks/webhooks_settings_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>

#include <algorithm>
#include <functional>
#include <atomic>

namespace selvo::ui::testing {
namespace {

using webhooks::WebhooksService;

ordered_json webhookJson(const std::string& id, const std::string& name, bool active, ordered_json events = {"orderCreated"})
{
    return {{"id", id},
            {"name", name},
            {"url", "https://hooks.example.net/" + id},
            {"events", std::move(events)},
            {"secret", nullptr},
            {"active", active},
            {"headers", ordered_json::object()},
            {"metadata", ordered_json::object()}};
}

ordered_json integrationJson(ordered_json list, bool active = true)
{
    return {{"webhooks", std::move(list)}, {"active", active}, {"metadata", ordered_json::object()}};
}

class WebhooksApp : public ScreenAppFixture {
protected:
    // A fresh screen: the hub first when the screen is already open.
    QWidget* openScreen(const char* store = "s1")
    {
        if (application->router()->location().endsWith(QStringLiteral("/integrations/webhooks"))) {
            EXPECT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
        }
        EXPECT_TRUE(go(QStringLiteral("/stores/%1/integrations/webhooks").arg(QLatin1String(store))));
        QWidget* view = waitShown(QStringLiteral("webhooksSettingsView"));
        spinEventLoop(100);
        return view;
    }
    // The translation tree of the window.
    static const i18n::Translations& texts() { return RootScope::translationsOf(win()); }
    // The PUT bodies' webhooks member once `count` writes reached the server.
    static ordered_json sentWebhooks(std::size_t count = 1)
    {
        EXPECT_TRUE(waitUntil([&] { return puts().size() >= count; }, 8000));
        if (puts().size() < count)
            return nullptr;
        return puts()[count - 1].json()["integrations"].value("webhooks", ordered_json());
    }
    static void expand(const std::string& id)
    {
        click(waitShown(QStringLiteral("webhookHead-") + QString::fromStdString(id)));
    }
    // Tests webhook "a", named "Feed A", from the screen: its result dialog shows.
    static void testFeedA()
    {
        // The screen shows this test's store (a late find of an earlier copy would name another webhook).
        ASSERT_TRUE(waitUntil([] {
            auto* name = shown<QLabel>(QStringLiteral("webhookName-a"));
            return name && name->text() == QStringLiteral("Feed A");
        }, 8000));
        expand("a");
        click(waitShown(QStringLiteral("webhookTest-a")));
        ASSERT_TRUE(waitShown(QStringLiteral("webhookResultDialog")));
    }
    // Fills the open add or edit dialog.
    static void fill(const QString& name, const QString& url, const QString& secret)
    {
        shown<QLineEdit>(QStringLiteral("webhookName"))->setText(name);
        shown<QLineEdit>(QStringLiteral("webhookUrl"))->setText(url);
        shown<QLineEdit>(QStringLiteral("webhookSecret"))->setText(secret);
    }
};

TEST_F(WebhooksApp, WithoutTheMemberOnlyEnableShowsAndItSendsAnEmptyActiveIntegration)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("webhooks");
    setIntegrations(integrations);
    server->clearLog();
    openScreen();
    ASSERT_TRUE(waitShown(QStringLiteral("webhooksEnable")));
    EXPECT_FALSE(shown(QStringLiteral("webhooksAdd")));
    EXPECT_FALSE(shown(QStringLiteral("webhooksDanger")));
    EXPECT_FALSE(shown(QStringLiteral("webhooksSwitchCard")));
    click(shown(QStringLiteral("webhooksEnable")));
    EXPECT_EQ(sentWebhooks().dump(), R"({"webhooks":[],"active":true,"metadata":{}})");
    // The holder follows the answer: the empty state, both counts 0.
    ASSERT_TRUE(waitShown(QStringLiteral("webhooksEmpty")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksListTitle"))->text(), QStringLiteral("Webhooks (0/0 on)"));
    EXPECT_TRUE(shown(QStringLiteral("webhooksDanger")));
}

TEST_F(WebhooksApp, CountsAndTheIntegrationSwitch)
{
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "A", true), webhookJson("b", "B", false),
                                                   webhookJson("c", "C", false)})}});
    openScreen();
    auto* title = waitShown<QLabel>(QStringLiteral("webhooksListTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Webhooks (1/3 on)"));
    EXPECT_FALSE(shown(QStringLiteral("webhooksOffPill")));
    click(shown(QStringLiteral("webhooksIntegrationSwitch")));
    const ordered_json sent = sentWebhooks();
    EXPECT_EQ(sent["active"], false);
    EXPECT_EQ(sent["webhooks"].size(), 3u);
    ASSERT_TRUE(waitShown(QStringLiteral("webhooksOffPill")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksListTitle"))->text(), QStringLiteral("Webhooks (1/3 on)"));
    // Every card shows the orange badge and its test button is off.
    EXPECT_TRUE(shown(QStringLiteral("webhookIntegrationOffBadge-a")));
    expand("a");
    auto* test = waitShown<QPushButton>(QStringLiteral("webhookTest-a"));
    ASSERT_TRUE(test);
    EXPECT_FALSE(test->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("webhookIntegrationNotice")));
}

TEST_F(WebhooksApp, AnAddAppendsToTheLatestListAndKeepsTheSecretOutOfTheLog)
{
    setIntegrations({{"webhooks", integrationJson(ordered_json::array())}});
    openScreen();
    // A teammate adds a webhook meanwhile.
    teammateChanges("webhooks", integrationJson(ordered_json::array({webhookJson("mate", "Mate", true)})));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookCard-mate")));
    click(shown(QStringLiteral("webhooksAdd")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
    fill(QStringLiteral("Orders feed"), QStringLiteral("https://hooks.example.net/in"), QStringLiteral("s-1"));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookSecret"))->echoMode(), QLineEdit::Password);
    click(shown(QStringLiteral("webhookEvent-orderUpdated")));
    click(shown(QStringLiteral("webhookDialogConfirm")));
    const ordered_json sent = sentWebhooks();
    ASSERT_EQ(sent["webhooks"].size(), 2u);
    EXPECT_EQ(sent["webhooks"][0], webhookJson("mate", "Mate", true));
    ordered_json added = sent["webhooks"][1];
    const QString id = QString::fromStdString(added["id"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    added.erase("id");
    EXPECT_EQ(added.dump(), R"({"name":"Orders feed","url":"https://hooks.example.net/in","events":["orderUpdated"],)"
                            R"("secret":"s-1","active":true,"headers":{},"metadata":{}})");
    ASSERT_TRUE(waitShown(QStringLiteral("webhookCard-") + id));
    // The card masks the secret.
    expand(id.toStdString());
    auto* secret = waitShown<QLabel>(QStringLiteral("webhookSecret-") + id);
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->text(), QStringLiteral("Secret Key: ") + QString(12, QChar(0x2022)));
    EXPECT_FALSE(textsOf().contains(QStringLiteral("s-1")));
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("s-1"))) << line.toStdString();
}

// An add whose answer was lost is looked for before it is sent again: the
// merchant saving it once more from the dialog never saves it twice.
TEST_F(WebhooksApp, AnAddWhoseAnswerWasLostIsSavedOnce)
{
    enum class Put { passes, landsThenCut, cutBeforeLanding };
    auto next = std::make_shared<std::atomic<Put>>(Put::passes);
    auto unreadableLooks = std::make_shared<std::atomic<int>>(0);
    selvo::testing::StandInServer* standIn = server.get();
    server->route("PUT", "/stores/s1",
                  [standIn, next, unreadableLooks](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
                      const Put put = next->exchange(Put::passes);
                      if (put == Put::passes)
                          return std::nullopt;
                      if (put == Put::landsThenCut)  // stored, the hub away: no event
                          standIn->update("stores", "s1", [&](ordered_json& store) {
                              store["integrations"] = request.json()["integrations"];
                              return false;
                          });
                      if (const int looks = unreadableLooks->exchange(0); looks > 0)
                          standIn->script("GET", "/stores/s1", Answer::json(500, {{"message", "busy"}}), looks);
                      Answer cut = Answer::json(200, *standIn->find("stores", "s1"));
                      cut.dropConnection = true;
                      return cut;
                  });
    const struct {
        const char* what;
        Put put;
        int unreadableLooks;
        bool failureShown;
        std::size_t writes;
    } cases[] = {
        {"landed, its answer lost", Put::landsThenCut, 0, false, 1},
        {"lost on its way", Put::cutBeforeLanding, 0, true, 2},
        {"landed, the look unreadable", Put::landsThenCut, 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setIntegrations({{"webhooks", integrationJson(ordered_json::array())}});
        openScreen();
        server->clearLog();
        next->store(c.put);
        unreadableLooks->store(c.unreadableLooks);
        const auto addFeed = [] {
            click(waitShown(QStringLiteral("webhooksAdd")));
            ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
            fill(QStringLiteral("Orders feed"), QStringLiteral("https://hooks.example.net/in"), QString());
            click(shown(QStringLiteral("webhookEvent-orderCreated")));
            click(shown(QStringLiteral("webhookDialogConfirm")));
        };
        addFeed();
        // Saved, the dialog closes; failed, it stays with the reason and what was typed.
        ASSERT_TRUE(waitUntil([] {
            return !puts().empty() && (!shown(QStringLiteral("webhookForm")) || shown(QStringLiteral("webhookDialogError")));
        }, 8000));
        EXPECT_EQ(shown(QStringLiteral("webhookDialogError")) != nullptr, c.failureShown);
        if (c.failureShown) {
            EXPECT_TRUE(shown(QStringLiteral("webhooksEmpty")));
            EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookName"))->text(), QStringLiteral("Orders feed"));
            click(shown(QStringLiteral("webhookDialogConfirm")));  // the merchant saves it again
        }
        ASSERT_TRUE(waitUntil([] {
            const ordered_json list = server->item("stores", "s1")["integrations"]["webhooks"]["webhooks"];
            return list.size() == 1u &&
                   shown(QStringLiteral("webhookCard-") + QString::fromStdString(list[0]["id"].get<std::string>()));
        }, 8000));
        ASSERT_TRUE(waitForQuietStores());
        EXPECT_EQ(server->item("stores", "s1")["integrations"]["webhooks"]["webhooks"].size(), 1u);
        EXPECT_EQ(puts().size(), c.writes);
        EXPECT_FALSE(shown(QStringLiteral("webhooksErrorText")));
    }
}

TEST_F(WebhooksApp, TheDialogChecksTheAddressAndNeedsAnEvent)
{
    setIntegrations({{"webhooks", integrationJson(ordered_json::array())}});
    openScreen();
    click(waitShown(QStringLiteral("webhooksAdd")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
    const struct {
        const char* url;
        bool valid;
    } cases[] = {{"HTTP://Shop.example.dz/hook", true},     {"localhost:3000/hook", true},
                 {"file:///etc/passwd", false},             {"https://shop..dz/x", false},
                 {"https://shop.example.dz:70000/", false}, {"mailto:ops@shop.example.dz", false}};
    click(shown(QStringLiteral("webhookEvent-orderCreated")));
    click(shown(QStringLiteral("webhookEvent-orderCreated")));  // unticked again: no event
    EXPECT_TRUE(shown(QStringLiteral("webhookNoEvent")));
    for (const auto& c : cases) {
        fill(QStringLiteral("Feed"), QString::fromLatin1(c.url), QString());
        click(shown(QStringLiteral("webhookDialogConfirm")));
        spinEventLoop(30);
        auto* message = shown<QLabel>(QStringLiteral("webhookUrlMessage"));
        EXPECT_EQ(message == nullptr, c.valid) << c.url;
        if (message) {
            EXPECT_EQ(message->text(), QStringLiteral("This field requires a valid URL address."));
        }
        EXPECT_TRUE(shown(QStringLiteral("webhookForm"))) << c.url;  // stays open without an event
    }
    fill(QStringLiteral("   "), QStringLiteral("https://shop.example.dz/hook"), QString());
    click(shown(QStringLiteral("webhookDialogConfirm")));
    ASSERT_TRUE(waitShown<QLabel>(QStringLiteral("webhookNameMessage")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("webhookNameMessage"))->text(), QStringLiteral("This field cannot be empty."));
    spinEventLoop(100);
    EXPECT_TRUE(puts().empty());
    // Ticking "Order deleted" then "New order" saves that order.
    fill(QStringLiteral(" Feed "), QStringLiteral("https://shop.example.dz/hook"), QString());
    click(shown(QStringLiteral("webhookEvent-orderDeleted")));
    click(shown(QStringLiteral("webhookEvent-orderCreated")));
    QTest::keyClick(shown(QStringLiteral("webhookName")), Qt::Key_Return);
    const ordered_json sent = sentWebhooks();
    ASSERT_EQ(sent["webhooks"].size(), 1u);
    EXPECT_EQ(sent["webhooks"][0]["events"], ordered_json({"orderDeleted", "orderCreated"}));
    EXPECT_EQ(sent["webhooks"][0]["name"], " Feed ");
    EXPECT_TRUE(sent["webhooks"][0]["secret"].is_null());
}

TEST_F(WebhooksApp, EditKeepsTheEntrysPlaceIdSwitchAndHeaders)
{
    ordered_json second = webhookJson("b", "B", false, {"orderUpdated"});
    second["secret"] = "old";
    second["headers"] = {{"Authorization", "Bearer h"}};
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "A", true), second})}});
    openScreen();
    expand("b");
    click(waitShown(QStringLiteral("webhookEdit-b")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookName"))->text(), QStringLiteral("B"));
    EXPECT_TRUE(shown<QCheckBox>(QStringLiteral("webhookEvent-orderUpdated"))->isChecked());
    shown<QLineEdit>(QStringLiteral("webhookName"))->setText(QStringLiteral("B2"));
    shown<QLineEdit>(QStringLiteral("webhookSecret"))->clear();
    click(shown(QStringLiteral("webhookDialogConfirm")));
    const ordered_json sent = sentWebhooks();
    ASSERT_EQ(sent["webhooks"].size(), 2u);
    EXPECT_EQ(sent["webhooks"][0]["id"], "a");
    const ordered_json& b = sent["webhooks"][1];
    EXPECT_EQ(b["id"], "b");
    EXPECT_EQ(b["name"], "B2");
    EXPECT_EQ(b["active"], false);
    EXPECT_TRUE(b["secret"].is_null());
    EXPECT_EQ(b["headers"], ordered_json({{"Authorization", "Bearer h"}}));
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("Bearer h"))) << line.toStdString();
}

// A teammate moves the webhook to another address and ticks another event
// while its edit dialog is open here, where the name was typed: the dialog
// shows their address and events and keeps the typed name, and the save keeps
// their address and events on the server.
TEST_F(WebhooksApp, AnEditShowsAndSendsWhatTheDialogChangedOverATeammatesChange)
{
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "A", true), webhookJson("b", "B", true)})}});
    openScreen();
    expand("b");
    click(waitShown(QStringLiteral("webhookEdit-b")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
    shown<QLineEdit>(QStringLiteral("webhookName"))->setText(QStringLiteral("B2"));
    ordered_json moved = webhookJson("b", "B", true, {"orderCreated", "orderDeleted"});
    moved["url"] = "https://hooks.example.net/moved";
    teammateChanges("webhooks", integrationJson({webhookJson("a", "A", true), moved}));
    ASSERT_TRUE(waitUntil([] { return shown<QLineEdit>(QStringLiteral("webhookUrl"))->text() == "https://hooks.example.net/moved"; }));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookName"))->text(), QStringLiteral("B2"));
    EXPECT_TRUE(shown<QCheckBox>(QStringLiteral("webhookEvent-orderDeleted"))->isChecked());
    server->clearLog();
    click(shown(QStringLiteral("webhookDialogConfirm")));
    const ordered_json sent = sentWebhooks();
    ASSERT_EQ(sent["webhooks"].size(), 2u);
    ordered_json expected = moved;
    expected["name"] = "B2";
    EXPECT_EQ(sent["webhooks"][1], expected);
    EXPECT_EQ((*server->find("stores", "s1"))["integrations"]["webhooks"]["webhooks"][1], expected);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhookForm")); }));
}

// A field typed in the edit dialog that a teammate set to another value
// meanwhile is not written over: the save sends nothing and names it with
// its stored value, the dialog staying open with what was typed; saving again
// sends the typed value, and the teammate's change of the headers stays.
TEST_F(WebhooksApp, AFieldATeammateChangedTooIsToldOnceThenSent)
{
    const struct Case {
        const char* field;
        std::function<void()> edit;                    // the merchant's, in the dialog
        std::function<void(ordered_json&)> teammate;   // theirs, of the same field
        const char* told;                              // the field as the refusal names it
        const char* key;
        ordered_json sent;                             // what the second save stores
    } cases[] = {
        {"name", [] { shown<QLineEdit>(QStringLiteral("webhookName"))->setText(QStringLiteral("Mine")); },
         [](ordered_json& w) { w["name"] = "Theirs"; }, "Theirs – Name (Theirs)", "name", "Mine"},
        {"url", [] { shown<QLineEdit>(QStringLiteral("webhookUrl"))->setText(QStringLiteral("https://mine.example.net/h")); },
         [](ordered_json& w) { w["url"] = "https://theirs.example.net/h"; }, "B – URL (https://theirs.example.net/h)", "url",
         "https://mine.example.net/h"},
        {"secret", [] { shown<QLineEdit>(QStringLiteral("webhookSecret"))->setText(QStringLiteral("mine-secret")); },
         [](ordered_json& w) { w["secret"] = "their-secret"; }, "B – Secret key", "secret", "mine-secret"},
        {"events", [] { click(shown(QStringLiteral("webhookEvent-orderUpdated"))); },
         [](ordered_json& w) { w["events"] = {"orderCreated", "orderDeleted"}; }, "B – Events (New order, Order deleted)",
         "events", ordered_json({"orderCreated", "orderUpdated"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        setIntegrations({{"webhooks", integrationJson({webhookJson("a", "A", true), webhookJson("b", "B", true)})}});
        openScreen();
        expand("b");
        click(waitShown(QStringLiteral("webhookEdit-b")));
        ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
        c.edit();
        ordered_json theirs = webhookJson("b", "B", true);
        c.teammate(theirs);
        theirs["headers"] = {{"X-Mate", "1"}};
        teammateChanges("webhooks", integrationJson({webhookJson("a", "A", true), theirs}));
        server->clearLog();
        click(shown(QStringLiteral("webhookDialogConfirm")));
        auto* error = waitShown<QLabel>(QStringLiteral("webhookDialogError"));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text(), QStringLiteral("Could not update the webhook: Changed elsewhere while you were editing: %1. "
                                                "Nothing was saved; the form keeps your values, and saving again puts them "
                                                "in place of those.")
                                     .arg(QString::fromUtf8(c.told)));
        EXPECT_TRUE(puts().empty());
        EXPECT_FALSE(error->text().contains(QStringLiteral("their-secret")));
        click(shown(QStringLiteral("webhookDialogConfirm")));
        ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhookForm")); }, 8000));
        const ordered_json stored = (*server->find("stores", "s1"))["integrations"]["webhooks"]["webhooks"][1];
        ordered_json expected = theirs;
        expected[c.key] = c.sent;
        EXPECT_EQ(stored, expected);
    }
}

// A save that fails leaves the dialog open with what was typed and says why
// there; saving again from it goes.
TEST_F(WebhooksApp, AFailedSaveKeepsTheDialogAndItsFields)
{
    const struct Case {
        const char* dialog;
        const char* opener;
        const char* prefix;
    } cases[] = {{"add", "webhooksAdd", "Could not add the webhook: "}, {"edit", "webhookEdit-b", "Could not update the webhook: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        setIntegrations({{"webhooks", integrationJson({webhookJson("b", "B", true)})}});
        openScreen();
        if (std::string(c.dialog) == "edit")
            expand("b");
        click(waitShown(QString::fromLatin1(c.opener)));
        ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
        fill(QStringLiteral("Typed"), QStringLiteral("https://typed.example.net/h"), QStringLiteral("typed-secret"));
        auto* created = shown<QCheckBox>(QStringLiteral("webhookEvent-orderCreated"));
        if (!created->isChecked())
            click(created);
        server->clearLog();
        server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Store write failed"}}), 1);
        click(shown(QStringLiteral("webhookDialogConfirm")));
        auto* error = waitShown<QLabel>(QStringLiteral("webhookDialogError"));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text(), QString::fromLatin1(c.prefix) + QStringLiteral("Store write failed"));
        EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookName"))->text(), QStringLiteral("Typed"));
        EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookUrl"))->text(), QStringLiteral("https://typed.example.net/h"));
        EXPECT_EQ(shown<QLineEdit>(QStringLiteral("webhookSecret"))->text(), QStringLiteral("typed-secret"));
        EXPECT_FALSE(shown(QStringLiteral("webhooksErrorText")));  // told in the dialog, not under it
        click(shown(QStringLiteral("webhookDialogConfirm")));
        ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhookForm")); }, 8000));
        const ordered_json list = (*server->find("stores", "s1"))["integrations"]["webhooks"]["webhooks"];
        EXPECT_EQ(list[list.size() - 1]["name"], "Typed");
    }
}

TEST_F(WebhooksApp, AWebhooksOwnSwitchSendsOnlyItsStateAndARefusalShowsItAsStored)
{
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "A", true), webhookJson("b", "B", false)})}});
    openScreen();
    expand("a");
    auto* toggle = waitShown<QAbstractButton>(QStringLiteral("webhookSwitch-a"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    // Space on the switch, reached as a Tab would (the store's setup guide may have opened over the screen).
    dismissRoutes();
    win()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win()));
    // The screen may draw again as the store settles: focus the switch shown then.
    ASSERT_TRUE(waitUntil([&] {
        toggle = shown<QAbstractButton>(QStringLiteral("webhookSwitch-a"));
        if (toggle && QApplication::focusWidget() != toggle)
            toggle->setFocus(Qt::TabFocusReason);
        return toggle && QApplication::focusWidget() == toggle;
    }));
    QTest::keyClick(toggle, Qt::Key_Space);
    const ordered_json sent = sentWebhooks();
    ASSERT_EQ(sent["webhooks"].size(), 2u);
    EXPECT_EQ(sent["webhooks"][0], webhookJson("a", "A", false));
    EXPECT_EQ(sent["webhooks"][1], webhookJson("b", "B", false));
    EXPECT_EQ(sent["active"], true);
    // The card stays open and shows the webhook off.
    ASSERT_TRUE(waitShown(QStringLiteral("webhookOffNotice")));
    auto* rebuilt = waitShown<QAbstractButton>(QStringLiteral("webhookSwitch-a"));
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(rebuilt->isChecked());
    // The focus stays on the switch through the save's redraws (the loading page, the store's copy).
    ASSERT_TRUE(waitForQuietStores());
    auto* settled = shown<QAbstractButton>(QStringLiteral("webhookSwitch-a"));
    ASSERT_TRUE(settled);
    EXPECT_EQ(QApplication::focusWidget(), settled)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

    // A refused write: the error with its prefix, and the switch as the store still holds it.
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Store write failed"}}), 1);
    click(waitShown(QStringLiteral("webhookSwitch-a")));
    auto* error = waitShown<QLabel>(QStringLiteral("webhooksErrorText"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QString::fromUtf8("Could not update the webhook’s status: Store write failed"));
    ASSERT_EQ(puts().size(), 2u);
    EXPECT_EQ(puts()[1].json()["integrations"]["webhooks"]["webhooks"][0]["active"], true);
    auto* after = waitShown<QAbstractButton>(QStringLiteral("webhookSwitch-a"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->isChecked());
    EXPECT_TRUE(shown(QStringLiteral("webhookOffNotice")));
}

TEST_F(WebhooksApp, AFailedTestShowsItsResultAndAnInactiveWebhookIsSwitchedOnFirst)
{
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "Feed A", true), webhookJson("b", "Feed B", false)})}});
    openScreen();
    server->script("POST", "/stores/s1/integrations/webhooks/test",
                   Answer::json(200, {{"success", false},
                                      {"message", "Endpoint returned 500"},
                                      {"result", {{"status", 500}, {"response_time", 312}}}}),
                   1);
    ASSERT_NO_FATAL_FAILURE(testFeedA());
    const QString texts = textsOf(shown(QStringLiteral("webhookResultDialog")));
    for (const char* line : {"Test failed", "Webhook: Feed A", "Status Code: 500", "Response Time: 312ms",
                             "Error: Endpoint returned 500"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line << "\n" << texts.toStdString();
    const auto tests = server->requests("POST", "/stores/s1/integrations/webhooks/test");
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].body, R"({"webhookId":"a","url":"https://hooks.example.net/a","secret":null,"events":["orderCreated"]})");
    click(shown(QStringLiteral("webhookResultOk")));
    dismissRoutes();

    // The inactive one asks first; confirming saves it active, then tests it.
    expand("b");
    click(waitShown(QStringLiteral("webhookTest-b")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookAskDialog")));
    EXPECT_TRUE(textsOf(shown(QStringLiteral("webhookAskDialog"))).contains(QStringLiteral("Webhook off")));
    click(shown(QStringLiteral("webhookAskConfirm")));
    EXPECT_EQ(sentWebhooks()["webhooks"][1]["active"], true);
    ASSERT_TRUE(waitShown(QStringLiteral("webhookResultDialog")));
    EXPECT_TRUE(textsOf(shown(QStringLiteral("webhookResultDialog"))).contains(QStringLiteral("Test passed")));
    EXPECT_EQ(server->requests("POST", "/stores/s1/integrations/webhooks/test").size(), 2u);
}

TEST_F(WebhooksApp, AnotherStoresPathWaitsOnTheLoadingPage)
{
    // Built by hand: the app's store pages make the path's store current first.
    std::unique_ptr<QWidget> view(webhooks::createWebhooksSettingsView(QStringLiteral("s2"), integrations::sdkIntegrationsCalls(), win()));
    view->setGeometry(0, 0, 1280, 860);
    view->show();
    view->raise();
    spinEventLoop(300);
    auto* loading = view->findChild<QWidget*>(QStringLiteral("integrationScreenLoading"));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("webhooksHeader")));
    for (const auto& request : server->requests())
        EXPECT_FALSE(request.method == "PUT" || request.path.find("/webhooks/test") != std::string::npos) << request.target;
}

TEST_F(WebhooksApp, AFailedDeleteShowsItsPrefixAndDeleteAllRemovesTheMember)
{
    setIntegrations({{"webhooks", integrationJson(ordered_json::array({webhookJson("a", "A", true)}))}, {"ai", {{"active", true}}}});
    openScreen();
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Store write failed"}}), 1);
    expand("a");
    click(waitShown(QStringLiteral("webhookDelete-a")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookAskDialog")));
    EXPECT_TRUE(textsOf(shown(QStringLiteral("webhookAskDialog")))
                    .contains(QStringLiteral("Are you sure you want to delete the webhook \"A\"? This cannot be undone.")));
    click(shown(QStringLiteral("webhookAskConfirm")));
    auto* error = waitShown<QLabel>(QStringLiteral("webhooksErrorText"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("Could not delete the webhook: Store write failed"));
    EXPECT_TRUE(shown(QStringLiteral("webhookCard-a")));
    click(shown(QStringLiteral("webhooksErrorClose")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhooksErrorText")); }));

    click(shown(QStringLiteral("webhooksDeleteAll")));
    ASSERT_TRUE(waitShown(QStringLiteral("webhookAskDialog")));
    click(shown(QStringLiteral("webhookAskCancel")));
    spinEventLoop(100);
    EXPECT_EQ(puts().size(), 1u);  // the failed delete only
    click(shown(QStringLiteral("webhooksDeleteAll")));
    click(waitShown(QStringLiteral("webhookAskConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    const ordered_json record = puts()[1].json()["integrations"];
    EXPECT_FALSE(record.contains("webhooks") && !record["webhooks"].is_null());
    EXPECT_EQ(record["ai"]["active"], true);
    ASSERT_TRUE(waitShown(QStringLiteral("webhooksEnable")));

    // On the hub the card now offers Connect, which opens the screen.
    ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
    QWidget* card = waitShown(QStringLiteral("webhooksCard"));
    ASSERT_TRUE(card);
    QWidget* connect = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* button : card->findChildren<QWidget*>(QStringLiteral("integrationCardAction")))
            if (button->isVisible())
                connect = button;
        return connect != nullptr;
    }));
    click(connect);
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations/webhooks"), 8000));
}

// A webhook deleted from the keys: the page shows its loading state while the
// write runs, and the focus went to the only control left shown, the page's
// back arrow above it, whose Enter then left the page. It stays among the
// webhooks: the head of the card now in its place (no button of that card,
// which Enter would run on another webhook), else, the list emptied, its Add.
TEST_F(WebhooksApp, AWebhookDeletedFromTheKeysLeavesTheFocusInTheList)
{
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        const char* expected;
    };
    const Case cases[] = {
        {"a card after it", {"a", "b", "c"}, "webhookHead-c"},
        {"the last card", {"a", "b"}, "webhookHead-a"},
        {"the only card", {"b"}, "webhooksAdd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ordered_json list = ordered_json::array();
        for (const std::string& id : c.ids)
            list.push_back(webhookJson(id, "Feed " + id, true));
        setIntegrations({{"webhooks", integrationJson(list)}});
        openScreen();
        // The store's onboarding guide, offered over its pages, would hold the keys.
        if (QWidget* skip = shown(QStringLiteral("onboardingSkip"))) {
            click(skip);
            ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("storeOnboardingView")); }));
        }
        expand("b");
        win()->activateWindow();
        ASSERT_TRUE(waitUntil([] { return win()->isActiveWindow(); }));
        auto* remove = waitShown<QPushButton>(QStringLiteral("webhookDelete-b"));
        ASSERT_NE(remove, nullptr);
        remove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(remove, Qt::Key_Space);
        auto* confirm = waitShown<QPushButton>(QStringLiteral("webhookAskConfirm"));
        ASSERT_NE(confirm, nullptr);
        confirm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(confirm, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhookCard-b")) && !shown(QStringLiteral("webhookAskDialog")); },
                              8000));
        const auto focusName = [] {
            const QWidget* focus = win()->focusWidget();
            return focus && focus->isVisible() ? focus->objectName().toStdString() : std::string("nothing");
        };
        EXPECT_TRUE(waitUntil([&] { return focusName() == c.expected; })) << focusName();
    }
}

// A teammate's write heard from the hub remakes the whole list while the
// merchant is on the screen and does nothing: the focus stays on the control
// it was on, remade (no other control takes it meanwhile), also where the kit
// had put it after a delete from the keys, the deleted row's place still noted.
TEST_F(WebhooksApp, ATeammatesWriteLeavesTheFocusWhereItWas)
{
    struct Case {
        const char* name;
        const char* focused;
        bool afterDelete;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"the integration's switch, a webhook added before the others", "webhooksIntegrationSwitch", false,
         {"mate", "a", "b", "c"}},
        {"a webhook's head, the one before it gone", "webhookHead-c", false, {"b", "c"}},
        {"the list's Add, the list emptied", "webhooksAdd", false, {}},
        {"the head the kit focused after a delete, a webhook added", "webhookHead-c", true, {"mate", "a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ordered_json list = ordered_json::array();
        for (const std::string id : {"a", "b", "c"})
            list.push_back(webhookJson(id, "Feed " + id, true));
        setIntegrations({{"webhooks", integrationJson(list)}});
        openScreen();
        if (QWidget* skip = shown(QStringLiteral("onboardingSkip"))) {
            click(skip);
            ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("storeOnboardingView")); }));
        }
        win()->activateWindow();
        ASSERT_TRUE(waitUntil([] { return win()->isActiveWindow(); }));
        if (c.afterDelete) {
            expand("b");
            auto* remove = waitShown<QPushButton>(QStringLiteral("webhookDelete-b"));
            ASSERT_NE(remove, nullptr);
            remove->setFocus(Qt::TabFocusReason);
            QTest::keyClick(remove, Qt::Key_Space);
            auto* confirm = waitShown<QPushButton>(QStringLiteral("webhookAskConfirm"));
            ASSERT_NE(confirm, nullptr);
            confirm->setFocus(Qt::TabFocusReason);
            QTest::keyClick(confirm, Qt::Key_Space);
        } else {
            QWidget* control = waitShown(QString::fromLatin1(c.focused));
            ASSERT_NE(control, nullptr);
            control->setFocus(Qt::TabFocusReason);
        }
        const auto focusName = [] {
            const QWidget* focus = win()->focusWidget();
            return focus && focus->isVisible() ? focus->objectName().toStdString() : std::string("nothing");
        };
        ASSERT_TRUE(waitUntil([&] { return focusName() == c.focused; }, 8000)) << focusName();
        ASSERT_TRUE(waitForQuietStores());
        QStringList went;
        const QMetaObject::Connection changes =
            QObject::connect(qApp, &QApplication::focusChanged, [&went](QWidget*, QWidget* now) {
                if (now && now->objectName() != went.value(went.size() - 1))
                    went << now->objectName();
            });
        ordered_json written = ordered_json::array();
        for (const std::string& id : c.written)
            written.push_back(webhookJson(id, "Feed " + id, true));
        teammateChanges("webhooks", integrationJson(written));
        const auto listShowsWritten = [&] {
            for (const std::string id : {"mate", "a", "b", "c"}) {
                const bool written = std::find(c.written.begin(), c.written.end(), id) != c.written.end();
                if ((shown(QStringLiteral("webhookCard-") + QString::fromStdString(id)) != nullptr) != written)
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(waitUntil(listShowsWritten, 8000));
        ASSERT_TRUE(waitForQuietStores());
        QObject::disconnect(changes);
        EXPECT_EQ(focusName(), c.focused);
        for (const QString& name : went)
            EXPECT_EQ(name.toStdString(), c.focused) << "the focus went by " << went.join(u' ').toStdString();
    }
}

TEST_F(WebhooksApp, TheHubPanelOpensTheScreenAndItsDisconnectClosesAtOnce)
{
    ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
    QWidget* card = waitShown(QStringLiteral("webhooksCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(waitShown(QStringLiteral("webhooksDisconnect")));
    auto* frame = card->findChild<SelvoCard*>();
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
    ASSERT_TRUE(waitShown(QStringLiteral("webhooksPanelTile")));
    click(shown(QStringLiteral("webhooksOverviewSettings")));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations/webhooks"), 8000));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhooksOverview")); }));

    ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
    card = waitShown(QStringLiteral("webhooksCard"));
    frame = card->findChild<SelvoCard*>();
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
    click(waitShown(QStringLiteral("webhooksOverviewDisconnect")));
    ordered_json stored = server->item("stores", "s1");
    stored["integrations"].erase("webhooks");
    Answer slow = Answer::json(200, stored);
    slow.delay = std::chrono::milliseconds(800);
    server->script("PUT", "/stores/s1", slow, 1);
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("webhooksOverview")); }, 500));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    EXPECT_TRUE(puts()[0].json()["integrations"].value("webhooks", ordered_json()).is_null());
}

TEST_F(WebhooksApp, TheTestTimesOutRefusesAndEncodesTheStoreId)
{
    const WebhookConfig webhook{.id = "a", .name = "A", .url = "https://hooks.example.net/a"};
    const auto calls = integrations::sdkIntegrationsCalls();
    server->script("POST", "/stores/s1/integrations/webhooks/test", Answer{.status = 200, .body = "{}", .delay = std::chrono::milliseconds(1500)}, 1);
    const auto late = selvo::testing::runTask(WebhooksService::testWebhook(calls, QStringLiteral("s1"), webhook, std::chrono::milliseconds(200)));
    EXPECT_EQ(late.message.in(texts()), QStringLiteral("Request timeout - webhook endpoint did not respond"));

    server->script("POST", "/stores/s1/integrations/webhooks/test", Answer::json(502, {{"message", "Bad gateway"}}), 1);
    EXPECT_EQ(selvo::testing::runTask(WebhooksService::testWebhook(calls, QStringLiteral("s1"), webhook)).message.in(texts()),
              QStringLiteral("Network error: Bad gateway"));

    server->clearLog();
    (void)selvo::testing::runTask(WebhooksService::testWebhook(calls, QStringLiteral("s1/../x?y"), webhook));
    std::vector<std::string> paths;
    for (const auto& request : server->requests())
        if (request.path.find("integrations/webhooks/test") != std::string::npos)
            paths.push_back(request.path);
    EXPECT_EQ(paths, std::vector<std::string>{"/api/v1/stores/s1%2F..%2Fx%3Fy/integrations/webhooks/test"});

    // The stand-in's own answers, by the webhook's address.
    WebhookConfig refused = webhook;
    refused.url = "http://127.0.0.1:1/hook";
    EXPECT_EQ(selvo::testing::runTask(WebhooksService::testWebhook(calls, QStringLiteral("s1"), refused)).message.in(texts()),
              QStringLiteral("connect ECONNREFUSED"));
}

// The result dialog open through a language switch reads again whole: its
// title, the refusal in the system's wording and its button.
TEST_F(WebhooksApp, TheTestResultReadsAgainInTheLanguageSwitchedTo)
{
    useLanguage("en");
    setIntegrations({{"webhooks", integrationJson({webhookJson("a", "Feed A", true)})}});
    openScreen();
    server->script("POST", "/stores/s1/integrations/webhooks/test", Answer::json(502, ordered_json::object()), 1);
    ASSERT_NO_FATAL_FAILURE(testFeedA());
    const auto reads = [](const i18n::Translations& t) {
        const auto& w = webhooks::style::textsOf(t);
        auto* title = shown<QLabel>(QStringLiteral("dialogTitle"));
        auto* error = shown<QLabel>(QStringLiteral("webhookResultError"));
        auto* ok = shown<QPushButton>(QStringLiteral("webhookResultOk"));
        const QString refusal = t.app().integrations().webhooks().testNetworkError(kitTexts(t).somethingWentWrong);
        return title && error && ok && title->text() == w.testFailedTitle() && error->text() == w.resultError(refusal)
               && ok->text() == w.ok();
    };
    EXPECT_TRUE(reads(texts()));
    for (const char* code : {"fr", "ar", "en"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        EXPECT_TRUE(waitUntil([&] { return reads(texts()); })) << textsOf(shown(QStringLiteral("webhookResultDialog"))).toStdString();
        selvo::testing::saveScreenshot(win(), QStringLiteral("webhook_result_") + QLatin1String(code));
    }
    click(shown(QStringLiteral("webhookResultOk")));
    dismissRoutes();
}

// The screen, its dialogs and the hub panel in the three languages (SCREENSHOT_DIR).
TEST_F(WebhooksApp, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        openScreen();
        dismissRoutes();  // a dashboard guide may have opened over the store
        expand("6f1c2a8e-3b4d-4e5f-9a10-2b3c4d5e6f70");
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("webhooks_screen") + suffix);
        click(shown(QStringLiteral("webhooksAdd")));
        ASSERT_TRUE(waitShown(QStringLiteral("webhookName")));
        click(shown(QStringLiteral("webhookDialogConfirm")));
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("webhooks_add_dialog") + suffix);
        dismissRoutes();
        click(waitShown(QStringLiteral("webhookTest-6f1c2a8e-3b4d-4e5f-9a10-2b3c4d5e6f70")));
        ASSERT_TRUE(waitShown(QStringLiteral("webhookResultDialog")));
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("webhooks_test_result") + suffix);
        dismissRoutes();
        ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
        QWidget* card = waitShown(QStringLiteral("webhooksCard"));
        ASSERT_TRUE(card);
        auto* frame = card->findChild<SelvoCard*>();
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
        ASSERT_TRUE(waitShown(QStringLiteral("webhooksPanelTile")));
        spinEventLoop(400);
        selvo::testing::saveScreenshot(win(), QStringLiteral("webhooks_hub_panel") + suffix);
        dismissRoutes();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
