// Procolis, OrderDZ and Noest on screen against the stand-in server.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/procolis_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_panel.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"

#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "testing/courier_book.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

using SimpleSendsTest = CouriersDialogFixture;

TEST_F(SimpleSendsTest, ProcolisSendsAtOnceAndSortsItsFailures)
{
    const Order order = CouriersTestEnv::seedOrder("o3201");
    runTask(showSendToProcolisDialog(window.get(), order, CouriersTestEnv::storeWith(ordered_json::object()), sdkDeliveryCalls()));
    EXPECT_TRUE(snackShown(QStringLiteral("Store is not connected to Procolis")));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/procolis/send"), 0u);

    const Store store = CouriersTestEnv::connectedStore();
    runTask(showSendToProcolisDialog(window.get(), order, store, sdkDeliveryCalls()));
    EXPECT_EQ(CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/procolis/send"),
              (ordered_json{{"key", "PROCOLIS-KEY-SENTINEL"}, {"token", "PROCOLIS-TOKEN-SENTINEL"}, {"orderId", "o3201"}}));
    EXPECT_EQ(CouriersTestEnv::serverOrder("o3201").metadata["delivery"]["service"]->get<std::string>(), "procolis");
    EXPECT_TRUE(snackShown(QStringLiteral("Order sent to Procolis successfully")));

    const struct {
        CourierScript script;
        const char* shown;
    } refusals[] = {
        {{.status = 422, .body = ordered_json{{"message", "Invalid"}, {"errors", {{"phone", {"Bad phone"}}}}}}, "Invalid\nBad phone"},
        {{.status = 400, .body = ordered_json("plain text")}, nullptr},
    };
    for (const auto& r : refusals) {
        const Order fresh = CouriersTestEnv::seedOrder("o3202");
        courierBook().script("procolis", "send", r.script);
        runTask(showSendToProcolisDialog(window.get(), fresh, store, sdkDeliveryCalls()));
        const QStringList shown = snacks();
        ASSERT_FALSE(shown.isEmpty());
        if (r.shown) {
            EXPECT_EQ(shown.last(), QString::fromUtf8(r.shown));
        }
        EXPECT_TRUE(CouriersTestEnv::serverOrder("o3202").metadata["delivery"].isNull());
    }
    for (const auto& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("SENTINEL"))) << line.toStdString();
}

// An order sent meanwhile (the dialog holds a copy read before): the hand-over
// reads it again, posts nothing, and the line comes from the tables.
TEST_F(SimpleSendsTest, AnOrderSentMeanwhileIsToldInTheMerchantsLanguage)
{
    openIn(Language::fr);
    const Store store = CouriersTestEnv::connectedStore();
    const Order before = CouriersTestEnv::seedOrder("o3206");
    runTask(showSendToProcolisDialog(window.get(), before, store, sdkDeliveryCalls()));
    ASSERT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/procolis/send"), 1u);
    runTask(showSendToProcolisDialog(window.get(), before, store, sdkDeliveryCalls()));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/procolis/send"), 1u);
    const QStringList shown = snacks();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("La commande o3206 est déjà envoyée à Procolis (suivi : ")))
        << shown.last().toStdString();
}

TEST_F(SimpleSendsTest, OrderdzChecksThenPostsTheIdsAlone)
{
    Order order = CouriersTestEnv::seedOrder("o3203");
    runTask(showSendToOrderdzDialog(window.get(), order,
                                    CouriersTestEnv::storeWith({{"orderdz", {{"token", "t"}, {"active", false}}}})));
    EXPECT_EQ(find<QWidget>(QStringLiteral("orderdzPanel")), nullptr);
    EXPECT_TRUE(snackShown(QStringLiteral("OrderDZ integration is not configured or not active")));
    const Store store = CouriersTestEnv::connectedStore();
    const Order sent = CouriersTestEnv::seedOrder("o3204", {{"metadata", {{"orderdz", {{"status", "sent"}}}}}});
    runTask(showSendToOrderdzDialog(window.get(), sent, store));
    EXPECT_TRUE(snackShown(QStringLiteral("This order has already been sent to OrderDZ")));

    for (const int status : {200, 201}) {
        sharedServer().clearLog();
        order = CouriersTestEnv::seedOrder("o3203", {{"shippingState", "16"}, {"shippingCity", "1"}});
        courierBook().script("orderdz", "send", CourierScript{.status = status});
        runTask(showSendToOrderdzDialog(window.get(), order, store));
        ASSERT_NE(find<QWidget>(QStringLiteral("orderdzPanel")), nullptr);
        if (status == 200) {
            shot(QStringLiteral("orderdz_panel_en"));
            // The wilaya and the commune by name, not as the numbers the order holds.
            QStringList shown;
            for (auto* label : find<QWidget>(QStringLiteral("orderdzCard"))->findChildren<QLabel*>())
                shown << label->text();
            EXPECT_FALSE(shown.contains(QStringLiteral("State: 16"))) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("City: 1"))) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(shown.filter(QStringLiteral("State: ")).size() == 1 && shown.filter(QStringLiteral("City: ")).size() == 1);
        }
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(pumpUntil([] { return CouriersTestEnv::count("POST", "/stores/s1/integrations/orderdz/send") == 1; }));
        EXPECT_EQ(CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/orderdz/send"),
                  (ordered_json{{"storeId", "s1"}, {"orderId", "o3203"}}));
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("orderdzPanel")) == nullptr || (advance(400), false); }));
        EXPECT_EQ(snacks().last(), QStringLiteral("Order sent to OrderDZ successfully")) << status;
    }
}

TEST_F(SimpleSendsTest, NoestFormSendsStraightToNoestWithoutBearer)
{
    noestDialogBaseUrl() = QString::fromStdString(sharedServer().origin());
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3205", {{"shippingState", "16"}, {"shippingCity", "3"}, {"customerPhone", nullptr}});
    runTask(showSendToNoestDialog(window.get(), order, store));
    ASSERT_NE(find<QWidget>(QStringLiteral("noestPanel")), nullptr);
    advance(400);
    // No phone on the order: the empty field fails its first check (the length) with that check's message.
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("noestPhoneMessage"))->text(),
              QStringLiteral("Value must have a length less than or equal to 20."));
    EXPECT_EQ(CouriersTestEnv::count("PUT", "/orders/o3205"), 0u);
    auto* phone = find<QLineEdit>(QStringLiteral("noestPhone"));
    QTest::keyClicks(phone, QStringLiteral("0555123456"));
    auto* weight = find<QLineEdit>(QStringLiteral("noestWeight"));
    weight->selectAll();
    QTest::keyClicks(weight, QStringLiteral("1.5"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("noestWeightMessage"))->text(), QStringLiteral("This field requires a valid integer."));
    weight->selectAll();
    QTest::keyClicks(weight, QStringLiteral("2"));
    find<YalidinePickerField>(QStringLiteral("noestDeliveryType"))->choose(QStringLiteral("1"));
    settle();
    shot(QStringLiteral("noest_panel_en"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([] { return !sharedServer().requests("PUT", "/orders/o3205").empty(); }));
    std::vector<selvo::testing::LoggedRequest> outside;
    for (const auto& r : sharedServer().requests())
        if (r.path == "/api/public/create/order")
            outside.push_back(r);
    ASSERT_EQ(outside.size(), 1u);
    const ordered_json body = outside[0].json();
    EXPECT_EQ(body.size(), 19u);
    EXPECT_EQ(body["api_token"], "NOEST-TOKEN-SENTINEL");
    EXPECT_EQ(body["user_guid"], "NOEST-GUID-SENTINEL");
    EXPECT_EQ(body["station_code"], "16A");
    EXPECT_EQ(body["poids"], 2);
    EXPECT_EQ(outside[0].headerCount("Authorization"), 0u);
    // The server has the update before the app has its answer: wait for what the app shows.
    EXPECT_TRUE(pumpUntil([this] { return snackShown(QStringLiteral("Order sent to Noest successfully")); }));
    EXPECT_EQ(CouriersTestEnv::serverOrder("o3205").metadata["delivery"]["service"]->get<std::string>(), "noest");

    // Noest says no: "Unknown error", the order untouched.
    const Order refused = CouriersTestEnv::seedOrder("o3206");
    courierBook().script("noest", "send", CourierScript{.body = ordered_json{{"success", false}, {"message", "Refusé"}}});
    runTask(showSendToNoestDialog(window.get(), refused, store));
    advance(400);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("noestPanel")) == nullptr || (advance(400), false); }));
    EXPECT_EQ(snacks().last(), QStringLiteral("Unknown error"));
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o3206").empty());
    for (const auto& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("SENTINEL"))) << line.toStdString();
    noestDialogBaseUrl().clear();
}

// The panel closed by Escape while its send is on its way: the answer still
// tells how the send ended.
TEST_F(SimpleSendsTest, NoestPanelClosedWhileItsSendIsOnItsWayStillTellsHowItEnded)
{
    noestDialogBaseUrl() = QString::fromStdString(sharedServer().origin());
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3208");
    // Noest's own route answers first: its answer is made slow instead of held.
    courierBook().script("noest", "send", CourierScript{.delay = std::chrono::milliseconds(1500)});
    runTask(showSendToNoestDialog(window.get(), order, store));
    advance(400);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([] {
        const auto all = sharedServer().requests();
        return std::any_of(all.begin(), all.end(), [](const auto& r) { return r.path == "/api/public/create/order"; });
    }));
    EXPECT_TRUE(escapeWhileOnItsWay(
        [this] { return find<QWidget>(QStringLiteral("noestPanel")) == nullptr; }, {},
        [this] { return !snacks().isEmpty(); }))
        << snacks().join(QLatin1Char('|')).toStdString();
    // The clock runs on meanwhile: the client gives up before the slow answer, whose outcome is told unknown.
    const QString told = snacks().join(QLatin1Char('|'));
    EXPECT_TRUE(told == QStringLiteral("Order sent to Noest successfully") ||
                told == QStringLiteral("The outcome of this send is unknown: check at the courier before sending again."))
        << told.toStdString();
    noestDialogBaseUrl().clear();
}

TEST_F(SimpleSendsTest, NoestParcelCreatedAfterTheTimeOutIsNeverSentTwice)
{
    noestDialogBaseUrl() = QString::fromStdString(sharedServer().origin());
    auto journal = std::make_shared<InMemoryHandoverJournalStorage>();
    installHandoverGuard(std::make_shared<HandoverGuard>(journal));
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3207");
    // Noest answers after the client gave up: the parcel exists, the outcome is unknown here.
    courierBook().script("noest", "send", CourierScript{.delay = std::chrono::milliseconds(1500)});
    auto sendOnce = [&] {
        runTask(showSendToNoestDialog(window.get(), order, store));
        advance(400);
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("noestPanel")) == nullptr || (advance(400), false); }));
    };
    sendOnce();
    EXPECT_TRUE(snacks().last().contains(QStringLiteral("unknown"))) << snacks().join(QLatin1Char('|')).toStdString();
    sendOnce();  // a resend from a second dialog
    installHandoverGuard(std::make_shared<HandoverGuard>(journal));  // a restart over the same journal
    sendOnce();
    pumpUntil([] { return courierBook().parcelsFor("noest", "o3207") > 1; });
    EXPECT_EQ(courierBook().parcelsFor("noest", "o3207"), 1);
    EXPECT_EQ(sharedServer().requests("PUT", "/orders/o3207").size(), 0u);
    noestDialogBaseUrl().clear();
}

// A courier's send panel sends, and its submit says so in the panel's language
// (never "Save"), whichever courier it is.
TEST_F(SimpleSendsTest, SendPanelsSubmitReadsSend)
{
    noestDialogBaseUrl() = QString::fromStdString(sharedServer().origin());
    const Store store = CouriersTestEnv::connectedStore();
    const Order order = CouriersTestEnv::seedOrder("o3209", {{"shippingState", "16"}, {"shippingCity", "3"}});
    const struct {
        const char* panel;
        std::function<QCoro::Task<>(QWidget*)> open;
    } panels[] = {
        {"zimouPanel", [&](QWidget* w) { return showSendToZimouExpressDialog(w, order, store); }},
        {"noestPanel", [&](QWidget* w) { return showSendToNoestDialog(w, order, store); }},
        {"orderdzPanel", [&](QWidget* w) { return showSendToOrderdzDialog(w, order, store); }},
        {"ecomanagerPanel", [&](QWidget* w) { return showSendToEcomanagerDialog(w, order, store); }},
        {"yalidineSendPanel",
         [&](QWidget* w) { return showSendToYalidineDialog(w, order, YalidineTestEnv::store(), sdkDeliveryCalls()); }},
    };
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        openIn(language);
        const QString send = i18n::translationsOf(window.get()).ordersView().send();
        for (const auto& p : panels) {
            SCOPED_TRACE(p.panel);
            auto opening = p.open(window.get());
            const QString name = QString::fromLatin1(p.panel);
            ASSERT_TRUE(pumpUntil([&] { return find<QWidget>(name) != nullptr; }));
            advance(400);
            auto* submit = find<QWidget>(name)->findChild<QPushButton*>(QStringLiteral("formDialogSubmit"));
            ASSERT_NE(submit, nullptr);
            EXPECT_EQ(submit->text(), send);
            topRoute()->dismiss();
            ASSERT_TRUE(pumpUntil([&] { return find<QWidget>(name) == nullptr || (advance(400), false); }));
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
