// The row and bulk actions and the tag history dialog against the stand-in,
// on a plain page standing for the orders screen.
#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"

#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "testing/dialog_checks.h"
#include "testing/locale_texts.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <atomic>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

ordered_json listOrderJson(const std::string& id, const std::string& status, ordered_json extra = ordered_json::object())
{
    ordered_json o = {{"id", id}, {"createdAt", "2026-03-01T10:00:00.000Z"}, {"updatedAt", "2026-03-01T10:00:00.000Z"},
                      {"metadata", ordered_json::object()}, {"customerName", "Client " + id},
                      {"customerPhone", "0550 12-34-56"}, {"items", ordered_json::array()}, {"subtotal", 0},
                      {"total", 0}, {"calculatedTotal", 0}, {"storeId", "s1"}, {"status", status}};
    o.update(extra);
    return o;
}

class ListActionsTest : public StoresFixture {
public:
    selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    // The demo store with the given integrations replaced, made current.
    void useStore(const ordered_json& integrations, std::optional<ordered_json> members = std::nullopt,
                  std::optional<std::string> owner = std::nullopt)
    {
        ordered_json s = server().item("stores", "s1");
        for (const auto& [key, value] : integrations.items())
            s["integrations"][key] = value;
        if (members)
            s["members"] = *members;
        if (owner)
            s["userId"] = *owner;
        stores->add(reraviri_stores_event::Set{parseModel<Store>(s.dump())});
        waitFor([&] { return stores->state().store && stores->state().store->integrations.toJson().dump() ==
                                                         parseModel<Store>(s.dump()).integrations.toJson().dump() &&
                             stores->state().store->userId == s["userId"].get<std::string>(); });
    }

    QWidget* openPage(Language language = Language::en, int width = 1280, int height = 800)
    {
        openScreen(width, height, language);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        show(page);
        host.screen = page;
        host.selectedOrders = [this] { return selection; };
        host.clearSelection = [this] { selection.clear(); };
        host.trackingBaseUrl = QStringLiteral("https://api.test");
        host.calls = sdkListActionsCalls();
        return page;
    }

    // Seeds the orders on the stand-in and selects them in this order.
    void select(const std::vector<ordered_json>& orders)
    {
        selection.clear();
        for (const auto& o : orders) {
            server().put("orders", o);
            selection.push_back(std::make_shared<const Order>(parseModel<Order>(o.dump())));
        }
    }

    // Where a key goes: the focus, else the window.
    QWidget* focused() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }

    // The open dialog of that name (one closing before it may still be around).
    FormDialog* dialog(const char* name)
    {
        for (FormDialog* d : window->findChildren<FormDialog*>(QString::fromLatin1(name)))
            if (Route* r = Route::of(d); r && !r->isCompleted())
                return d;
        return nullptr;
    }


    bool snackShows(const QString& text)
    {
        return waitFor([&] {
            settle();
            return snackText().contains(text);
        });
    }

    // Lets queued bars run their time until the text comes up.
    bool eventuallyShows(const QString& text)
    {
        for (int second = 0; second < 60; ++second) {
            if (waitFor([&] { return snackText().contains(text); }, 100))
                return true;
            advance(1000);
        }
        return false;
    }

    static QStringList entriesOf(const QMenu& menu)
    {
        QStringList out;
        for (QAction* a : menu.actions())
            out << (a->isSeparator() ? QStringLiteral("--") : a->text());
        return out;
    }

    QAction* entry(const QMenu& menu, const char* object)
    {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String(object))
                return a;
        return nullptr;
    }

    void shoot(QWidget* route, const std::string& name, Language language)
    {
        advance(400);
        const char* suffix = language == Language::ar ? "_ar" : language == Language::fr ? "_fr" : "_en";
        selvo::testing::saveScreenshot(window.get(), QString::fromStdString(name + suffix));
        (void)route;
    }

    OrderListActionsHost host;
    std::vector<OrderRef> selection;
};

const ordered_json kPayment = {{"active", true}, {"methods", {{{"id", "m1"}, {"name", "chargily"}, {"active", true}}}}};
const ordered_json kOnePixel = {{"active", true}, {"pixels", {{{"id", "px1"}}}}};
const ordered_json kNoPixel = {{"active", false}, {"pixels", {{{"id", "px1"}}}}};
const ordered_json kPhoneSecurity = {{"active", true}, {"options", {{"phone", {{"active", true}}}}}};

TEST_F(ListActionsTest, TheRowMenuFollowsTheStoreAndTheOrder)
{
    openPage();
    useStore({{"payment", kPayment}, {"metaPixel", kOnePixel}, {"tiktokPixel", kNoPixel}, {"security", kPhoneSecurity}});
    const auto unpaid = std::make_shared<const Order>(parseModel<Order>(listOrderJson("o5", "accepted").dump()));
    int deliveryCalls = 0;
    QMenu* menu = openRowActionsMenu(host, unpaid, QPoint(200, 200), [&](QMenu& m) {
        ++deliveryCalls;
        m.addAction(QStringLiteral("Courier"));
    });
    ASSERT_TRUE(menu);
    EXPECT_EQ(entriesOf(*menu),
              (QStringList{"Send SMS", "Call Customer", "Copy Phone Number", "--", "Create Payment Link",
                           "Send Meta Pixel Event", "Block customer (security)", "--", "Courier", "--", "Edit", "Delete",
                           "--", "Copy Order Number"}));
    // Connecting TikTok while the menu is open adds its entry.
    useStore({{"tiktokPixel", kOnePixel}});
    settle();
    EXPECT_TRUE(entriesOf(*menu).contains(QStringLiteral("Send TikTok Pixel Event")));
    EXPECT_EQ(deliveryCalls, 2);

    entry(*menu, "copyOrderNumber")->trigger();
    EXPECT_EQ(launcher->copied.back(), QStringLiteral("o5"));  // as stored, not upper case
    entry(*menu, "callCustomer")->trigger();
    EXPECT_EQ(launcher->launched.back(), QUrl(QStringLiteral("tel:0550123456")));
    navigation->setLocation(QStringLiteral("/stores/s1/orders?status=pending"));
    entry(*menu, "editOrder")->trigger();
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores/s1/orders/o5"));
    menu->close();

    // An entry chosen after a teammate changed the order acts on the holder's copy.
    OrderRef held;
    OrderListActionsHost following = host;
    following.latestOrder = [&held](const std::string&) { return held; };
    QMenu* later = openRowActionsMenu(following, unpaid, QPoint(200, 200), {});
    ASSERT_TRUE(later);
    held = std::make_shared<const Order>(unpaid->copyWith([](Order& o) { o.customerPhone = "0661000000"; }));
    entry(*later, "callCustomer")->trigger();
    EXPECT_EQ(launcher->launched.back(), QUrl(QStringLiteral("tel:0661000000")));
    entry(*later, "copyPhoneNumber")->trigger();
    EXPECT_EQ(launcher->copied.back(), QStringLiteral("0661000000"));
    later->close();

    QMenu paidMenu;
    const auto paid = std::make_shared<const Order>(parseModel<Order>(listOrderJson("o6", "accepted", {{"paymentStatus", "paid"}}).dump()));
    fillRowActionsMenu(paidMenu, host, paid, {});
    EXPECT_FALSE(entriesOf(paidMenu).contains(QStringLiteral("Create Payment Link")));
}

TEST_F(ListActionsTest, SmsDialogPrefillsChecksAndOpensTheSmsLink)
{
    openPage();
    const Order order = parseModel<Order>(listOrderJson("o5", "accepted", {{"customerPhone", "+213 550 12 34 56"}}).dump());
    sendSmsDialog(host, order);
    settle();
    auto* sms = dialog("smsDialog");
    ASSERT_TRUE(sms);
    auto* text = sms->findChild<QPlainTextEdit*>(QStringLiteral("smsText"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("شكرا على تسوقك في معنا\nحالة طلبك accepted https://api.test/track/o5"));
    shoot(sms, "order_list_actions_sms", Language::en);

    const QString message = QString(151, QLatin1Char('a')) + QStringLiteral(" & ok ٢٢٢");  // 160 characters
    ASSERT_EQ(message.size(), 160);
    text->setPlainText(message);
    sms->submit();
    ASSERT_TRUE(waitFor([&] { return !launcher->launched.empty(); }));
    EXPECT_EQ(launcher->launched.back().toString(QUrl::FullyEncoded),
              QStringLiteral("sms:+213550123456?body=") + QString::fromLatin1(QUrl::toPercentEncoding(message)));

    sendSmsDialog(host, order);
    settle();
    dialog("smsDialog")->findChild<QPlainTextEdit*>(QStringLiteral("smsText"))->clear();
    dialog("smsDialog")->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Please enter message text")));
    EXPECT_EQ(launcher->launched.size(), 1u);

    // Without a phone the dialog stays with the generic failure.
    const Order noPhone = parseModel<Order>(listOrderJson("o7", "pending", {{"customerPhone", nullptr}}).dump());
    advance(4000);
    sendSmsDialog(host, noPhone);
    settle();
    auto* stays = dialog("smsDialog");
    stays->submit();
    ASSERT_TRUE(waitFor([&] { return stays->status() == FutureStatus::error; }));
    EXPECT_EQ(stays->error()->messages(), std::vector<std::string>{"Something went wrong, please try again."});
}

TEST_F(ListActionsTest, PaymentLinkOpensOnlyWebAddresses)
{
    openPage();
    server().put("orders", listOrderJson("o5", "accepted"));
    const Order order = parseModel<Order>(listOrderJson("o5", "accepted").dump());
    server().script("POST", "/orders/o5/payment/checkout", Answer::json(200, {{"checkoutUrl", "https://pay.test/c/1"}}), 1);
    createPaymentLink(host, order);
    ASSERT_TRUE(waitFor([&] { return window->findChild<QPushButton*>(QStringLiteral("copyPaymentLink")) != nullptr; }));
    const auto calls = server().requests("POST", "/orders/o5/payment/checkout");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, "{}");
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("paymentLinkTitle")));
    shoot(nullptr, "order_list_actions_payment_link", Language::en);
    window->findChild<QPushButton*>(QStringLiteral("copyPaymentLink"))->click();
    EXPECT_EQ(launcher->copied.back(), QStringLiteral("https://pay.test/c/1"));
    EXPECT_TRUE(snackShows(QStringLiteral("Payment link copied successfully")));

    // Each answer is told once the bar before it has gone, so its own bar is the one seen
    // (a link is asked once at a time: the next ask waits for the answer before it).
    const auto barsGone = [&] {
        return waitFor([&] {
            advance(500);
            return snackText().isEmpty();
        });
    };
    for (const ordered_json& answer : {ordered_json::object(), ordered_json{{"checkoutUrl", "javascript:x"}}}) {
        advance(4000);
        ASSERT_TRUE(barsGone());
        server().script("POST", "/orders/o5/payment/checkout", Answer::json(200, answer), 1);
        createPaymentLink(host, order);
        EXPECT_TRUE(snackShows(QStringLiteral("Failed to create payment link"))) << answer.dump();
    }
    EXPECT_TRUE(launcher->launched.empty());  // javascript: never reaches the launcher

    // The stand-in's own checkout: a loopback page, opened from the dialog.
    ASSERT_TRUE(barsGone());
    createPaymentLink(host, order);
    ASSERT_TRUE(waitFor([&] {
        for (QLabel* url : window->findChildren<QLabel*>(QStringLiteral("paymentLinkUrl")))
            if (url->text().endsWith(QLatin1String("/pay/o5")) && Route::of(url) && !Route::of(url)->isCompleted())
                return true;
        return false;
    }));
    for (QPushButton* open : window->findChildren<QPushButton*>(QStringLiteral("openPaymentLink")))
        if (Route::of(open) && !Route::of(open)->isCompleted())
            open->click();
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(), QStringLiteral("http://127.0.0.1:3333/pay/o5"));
    advance(400);

    server().script("POST", "/orders/o5/payment/checkout", Answer::json(500, {{"message", "down"}}), 1);
    createPaymentLink(host, order);
    EXPECT_TRUE(eventuallyShows(QStringLiteral("An error occurred: down")));  // the server's words, not its status
}

// The entry chosen again while the link is on its way asks for no second checkout.
TEST_F(ListActionsTest, PaymentLinkAskedOnceWhileOnItsWay)
{
    openPage();
    server().put("orders", listOrderJson("o6", "accepted"));
    const Order order = parseModel<Order>(listOrderJson("o6", "accepted").dump());
    selvo::testing::AnswerGate gate;
    auto arrived = std::make_shared<std::atomic<int>>(0);
    server().route("POST", "/orders/o6/payment/checkout",
                   [held = gate.held(), arrived](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
                       ++*arrived;
                       held.wait_for(std::chrono::seconds(60));
                       return Answer::json(200, {{"checkoutUrl", "https://pay.test/c/6"}});
                   });
    createPaymentLink(host, order);
    ASSERT_TRUE(waitFor([&] { return arrived->load() == 1; }));
    createPaymentLink(host, order);
    settle();
    gate.open();
    ASSERT_TRUE(waitFor([&] { return window->findChild<QPushButton*>(QStringLiteral("copyPaymentLink")) != nullptr; }));
    selvo::testing::spinEventLoop(300);  // nothing more arrives
    EXPECT_EQ(arrived->load(), 1);
    EXPECT_EQ(window->findChildren<QPushButton*>(QStringLiteral("copyPaymentLink")).size(), 1);

    // Once answered, the entry asks again.
    window->findChild<QPushButton*>(QStringLiteral("closePaymentLink"))->click();
    advance(400);
    createPaymentLink(host, order);
    ASSERT_TRUE(waitFor([&] { return arrived->load() == 2; }));
}

TEST_F(ListActionsTest, DeleteOrderWaitsASecondAndKeepsTheDialogOnFailure)
{
    openPage();
    server().put("orders", listOrderJson("o3500", "pending"));
    showDeleteOrderDialog(host, parseModel<Order>(listOrderJson("o3500", "pending").dump()));
    settle();
    auto* del = dialog("deleteOrderDialog");
    ASSERT_TRUE(del);
    server().script("DELETE", "/orders/o3500", Answer::json(500, {{"message", "no"}}), 1);
    del->submit();
    settle();
    advance(900);
    EXPECT_TRUE(server().requests("DELETE", "/orders/o3500").empty());
    advance(200);
    ASSERT_TRUE(waitFor([&] { return del->status() == FutureStatus::error; }));
    del->submit();
    advance(1100);
    EXPECT_TRUE(snackShows(QStringLiteral("Order deleted successfully")));
    EXPECT_EQ(server().requests("DELETE", "/orders/o3500").size(), 2u);
}

TEST_F(ListActionsTest, StatusChangeWalksTheSelectionInOrder)
{
    openPage();
    select({listOrderJson("o3503", "pending"), listOrderJson("o3501", "pending"), listOrderJson("o3504", "review"),
            listOrderJson("o3502", "pending")});
    QMenu menu;
    fillBulkActionsMenu(menu, host);
    fillBulkActionsMenu(menu, host);  // filled anew at each opening
    settle();
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
    QMenu* status = menu.findChild<QMenu*>(QStringLiteral("changeStatusMenu"));
    ASSERT_TRUE(status);
    entry(*status, "status_completed")->trigger();
    settle();
    auto* change = dialog("statusChangeDialog");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->findChild<QLabel*>(QStringLiteral("statusChangeLine"))->text(),
              QStringLiteral("Change the status of the selected orders to Done?"));
    shoot(change, "order_list_actions_status", Language::en);
    server().clearLog();
    change->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Successfully changed status for 4 order(s)")));
    std::vector<std::string> paths;
    for (const auto& r : server().requests())
        if (r.method == "PUT") {
            paths.push_back(r.path);
            EXPECT_EQ(r.json().dump(), R"({"storeId":"s1","status":"completed"})");
        }
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/v1/orders/o3503", "/api/v1/orders/o3501", "/api/v1/orders/o3504",
                                               "/api/v1/orders/o3502"}));
    EXPECT_TRUE(selection.empty());

    // The second failing: the third is not sent, the selection stays, and the
    // bar says the first took the status (the server's words, not "HTTP 500").
    advance(4000);
    select({listOrderJson("o3501", "pending"), listOrderJson("o3502", "pending"), listOrderJson("o3503", "pending")});
    server().clearLog();
    server().script("PUT", "/orders/o3502", Answer::json(500, {{"message", "no"}}), 1);
    showStatusChangeDialog(host, OrderStatus::cancelled);
    settle();
    dialog("statusChangeDialog")->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Status changed for 1 of 3 order(s), then it stopped: no"))) << snackText().toStdString();
    EXPECT_EQ(server().item("orders", "o3501")["status"], "cancelled");
    EXPECT_FALSE(snackText().contains(QStringLiteral("HTTP")));
    EXPECT_EQ(server().requests("PUT", "/orders/o3503").size(), 0u);
    EXPECT_EQ(selection.size(), 3u);
}

// A bulk request refused without the server's words says so in the merchant's
// language, under the action's own words where it has them.
TEST_F(ListActionsTest, ABulkFailureWithoutTheServersWordsIsWordedInTheLanguageShown)
{
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        SCOPED_TRACE(int(language));
        openPage(language);
        useStore(ordered_json::object());
        const i18n::Translations& t = selvo::testing::textsIn(language);
        const QString generic = t.g().somethingWentWrongPleaseTryAgain();
        select({listOrderJson("o3505", "pending"), listOrderJson("o3506", "pending")});
        server().script("PUT", "/orders/o3505", Answer::json(500, ordered_json::object()), 1);
        showStatusChangeDialog(host, OrderStatus::cancelled);
        settle();
        dialog("statusChangeDialog")->submit();
        EXPECT_TRUE(snackShows(generic)) << snackText().toStdString();
        advance(12000);
        server().script("POST", "/orders/assignMany", Answer::json(500, ordered_json::object()), 1);
        handleBulkAction(host, QStringLiteral("assign"));
        settle();
        dialog("assignDialog")->submit();
        EXPECT_TRUE(snackShows(i18n::fillTokens(t.ordersView().bulkActions().errorAssigningOrders(), {{u"error", generic}})))
            << snackText().toStdString();
        advance(12000);
    }
}

TEST_F(ListActionsTest, BulkDeleteRetryCountsAGoneOrderAsDeleted)
{
    openPage();
    select({listOrderJson("o3510", "pending"), listOrderJson("o3511", "pending"), listOrderJson("o3512", "pending")});
    server().script("DELETE", "/orders/o3511", Answer::json(500, {{"message", "no"}}), 1);
    handleBulkAction(host, QStringLiteral("delete"));
    settle();
    auto* del = dialog("bulkDeleteDialog");
    ASSERT_TRUE(del);
    shoot(del, "order_list_actions_bulk_delete", Language::en);
    del->submit();
    ASSERT_TRUE(waitFor([&] { return del->status() == FutureStatus::error; }));
    // The first went: the card says so, with the server's words.
    EXPECT_EQ(del->error()->messages(), std::vector<std::string>{"1 of 3 order(s) deleted, then it stopped: no"});
    EXPECT_TRUE(server().requests("DELETE", "/orders/o3512").empty());
    EXPECT_EQ(selection.size(), 3u);

    // o3510 is gone already: its 404 no longer stops the retry.
    del->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Selected orders deleted successfully")));
    EXPECT_EQ(server().requests("DELETE", "/orders/o3512").size(), 1u);
    EXPECT_TRUE(selection.empty());

    advance(500);
    handleBulkAction(host, QStringLiteral("delete"));
    settle();
    EXPECT_FALSE(dialog("bulkDeleteDialog"));
}

TEST_F(ListActionsTest, AssignmentAndDispatch)
{
    openPage();
    useStore(ordered_json::object());
    select({listOrderJson("o3520", "pending")});
    handleBulkAction(host, QStringLiteral("assign"));
    settle();
    auto* assign = dialog("assignDialog");
    ASSERT_TRUE(assign);
    EXPECT_EQ(assign->findChild<QPushButton*>(QStringLiteral("memberPicker"))->text(), QStringLiteral("Nadia Confirmer"));
    shoot(assign, "order_list_actions_assign", Language::en);
    assign->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Successfully assigned 1 order(s)")));
    ASSERT_EQ(server().requests("POST", "/orders/assign").size(), 1u);
    EXPECT_EQ(server().requests("POST", "/orders/assign")[0].json().dump(),
              R"({"orderId":"o3520","memberId":"u14","storeId":"s1"})");

    advance(4000);
    select({listOrderJson("o3522", "pending"), listOrderJson("o3521", "pending")});
    handleBulkAction(host, QStringLiteral("assign"));
    settle();
    // The member picker's menu opens from the keys under the picker, without
    // holding the key in a menu loop of its own, and Escape gives the focus back.
    auto* picker = dialog("assignDialog")->findChild<QPushButton*>(QStringLiteral("memberPicker"));
    auto* members = dialog("assignDialog")->findChild<QMenu*>(QStringLiteral("memberMenu"));
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Space);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activePopupWidget() == members; }));
    EXPECT_GE(members->geometry().top(), picker->mapToGlobal(QPoint(0, picker->height())).y());
    QTest::keyClick(members, Qt::Key_Escape);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !QApplication::activePopupWidget() && QApplication::focusWidget() == picker; }));
    members->actions().at(1)->trigger();
    dialog("assignDialog")->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Successfully assigned 2 order(s)")));
    EXPECT_EQ(server().requests("POST", "/orders/assignMany").at(0).json().dump(),
              R"({"orderIds":["o3522","o3521"],"memberId":"u15","storeId":"s1"})");

    // One confirmer, no saved strategy, "Round Robin"; the answer without a count.
    advance(4000);
    const ordered_json oneConfirmer = {
        {"u14", {{"userId", "u14"}, {"name", "Nadia"}, {"role", "confermer"}, {"createdAt", "2026-10-01T09:00:00.000Z"}}}};
    useStore({{"dispatcher", {{"active", true}}}}, oneConfirmer);
    select({listOrderJson("o3522", "pending"), listOrderJson("o3521", "pending")});
    server().script("POST", "/stores/s1/integrations/dispatcher/dispatch", Answer::json(200, ordered_json::object()), 1);
    handleBulkAction(host, QStringLiteral("dispatch"));
    settle();
    auto* dispatch = dialog("dispatchDialog");
    ASSERT_TRUE(dispatch) << snackText().toStdString();
    dispatch->findChild<QComboBox*>(QStringLiteral("dispatchStrategy"))->setCurrentIndex(2);
    shoot(dispatch, "order_list_actions_dispatch", Language::en);
    dispatch->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Successfully dispatched 0 order(s)")));
    EXPECT_EQ(server().requests("POST", "/stores/s1/integrations/dispatcher/dispatch").at(0).json().dump(),
              R"({"orderIds":["o3522","o3521"],"strategy":{"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"}})");
    EXPECT_TRUE(selection.empty());

    // The stand-in's own dispatcher hands them to the confirmer.
    advance(4000);
    select({listOrderJson("o3523", "pending"), listOrderJson("o3524", "pending")});
    handleBulkAction(host, QStringLiteral("dispatch"));
    settle();
    dialog("dispatchDialog")->submit();
    EXPECT_TRUE(eventuallyShows(QStringLiteral("Successfully dispatched 2 order(s)")));
    EXPECT_EQ(server().find("orders", "o3524")->value("confirmerId", ""), "u14");

    advance(4000);
    useStore(ordered_json::object(), ordered_json::object());
    select({listOrderJson("o3520", "pending")});
    handleBulkAction(host, QStringLiteral("assign"));
    EXPECT_TRUE(snackShows(QStringLiteral("No members in this store")));
    EXPECT_FALSE(dialog("assignDialog"));
    advance(12000);
    showAssignDialogForSingleOrder(host, *selection.front());
    EXPECT_TRUE(snackShows(QStringLiteral("No members in this store")));
    advance(12000);
    handleBulkAction(host, QStringLiteral("dispatch"));
    EXPECT_TRUE(snackShows(QStringLiteral("No confirmers. Add confirmers from store settings.")));
}

// The actions work for the screen's store: while the holder has another
// store current (a switch on its way), no entry or dialog offers that store's
// integrations or members for these orders, and nothing goes out with its id.
TEST_F(ListActionsTest, ActionsTakeOnlyTheScreensStore)
{
    openPage();
    host.storeId = QStringLiteral("s1");
    const ordered_json integrations = {{"payment", kPayment}, {"metaPixel", kOnePixel}, {"security", kPhoneSecurity}};
    useStore(integrations);
    const auto otherCurrent = [&] {
        ordered_json other = server().item("stores", "s1");
        for (const auto& [key, value] : integrations.items())
            other["integrations"][key] = value;
        other["id"] = "s2";
        stores->add(reraviri_stores_event::Set{parseModel<Store>(other.dump())});
        return waitFor([&] { return stores->state().store && stores->state().store->id == "s2"; });
    };
    const auto order = std::make_shared<const Order>(parseModel<Order>(listOrderJson("o3530", "accepted").dump()));
    const char* integrationEntries[] = {"createPaymentLink", "sendMetaPixelEvent", "blockCustomer"};
    QMenu own;
    fillRowActionsMenu(own, host, order, {});
    for (const char* name : integrationEntries)
        EXPECT_TRUE(entry(own, name)) << name;

    // Opened for s1, submitted once s2 is current: nothing is sent.
    select({listOrderJson("o3530", "pending"), listOrderJson("o3531", "pending")});
    handleBulkAction(host, QStringLiteral("assign"));
    settle();
    FormDialog* assign = dialog("assignDialog");
    ASSERT_TRUE(assign);
    ASSERT_TRUE(otherCurrent());
    server().clearLog();
    assign->submit();
    ASSERT_TRUE(waitFor([&] { return !dialog("assignDialog"); }));
    EXPECT_TRUE(snackShows(QStringLiteral("Another store was opened: the orders were left as they were")));
    EXPECT_TRUE(server().requests("POST", "/orders/assignMany").empty());
    EXPECT_EQ(selection.size(), 2u);
    advance(12000);

    QMenu other;
    fillRowActionsMenu(other, host, order, {});
    for (const char* name : integrationEntries)
        EXPECT_FALSE(entry(other, name)) << name;
    QMenu bulk;
    fillBulkActionsMenu(bulk, host);
    EXPECT_FALSE(bulk.findChild<QMenu*>(QStringLiteral("bulkPixelMenu")));
    handleBulkAction(host, QStringLiteral("assign"));
    EXPECT_TRUE(snackShows(QStringLiteral("No members in this store")));
    EXPECT_FALSE(dialog("assignDialog"));
    EXPECT_TRUE(server().requests("POST", "/orders/assignMany").empty());
}

// The store switched and the page went while the assignment was on its way:
// the dialog closes once the answer is in, and the window tells how it ended.
TEST_F(ListActionsTest, AnAssignmentOnItsWayWhenThePageGoesStillTellsItsOutcome)
{
    openPage();
    useStore(ordered_json::object());
    struct Case {
        const char* what;
        bool single;  // one order's assignment, from its row
        std::optional<Answer> answer;  // none: the stand-in's own
        QString shown;
    } cases[] = {
        {"one assigned", true, std::nullopt, QStringLiteral("Order assigned successfully")},
        {"one refused", true, Answer::json(500, {{"message", "Server Error"}}), QStringLiteral("Error assigning order: Server Error")},
        {"assigned", false, Answer::json(200, ordered_json::object()), QStringLiteral("Successfully assigned 2 order(s)")},
        {"refused", false, Answer::json(500, {{"message", "Server Error"}}), QStringLiteral("Error assigning orders: Server Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.screen = show(new QWidget);
        select({listOrderJson("o3532", "pending"), listOrderJson("o3533", "pending")});
        selvo::testing::AnswerGate gate;
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        server().route("POST", c.single ? "/orders/assign" : "/orders/assignMany",
                       [held = gate.held(), arrived, answer = c.answer](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
                           if (arrived->exchange(true))
                               return std::nullopt;  // one request each
                           held.wait_for(std::chrono::seconds(60));
                           return answer;
                       });
        const char* name = c.single ? "singleAssignDialog" : "assignDialog";
        if (c.single)
            showAssignDialogForSingleOrder(host, *selection.front());
        else
            handleBulkAction(host, QStringLiteral("assign"));
        settle();
        ASSERT_TRUE(dialog(name));
        dialog(name)->submit();
        ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
        delete screen.data();
        settle();
        gate.open();
        EXPECT_TRUE(waitFor([&] {
            advance(200);
            return !dialog(name) && snackText().contains(c.shown);
        })) << snackText().toStdString();
        EXPECT_EQ(selection.size(), 2u);  // the list it belonged to went with the page
        advance(12000);
    }
}

TEST_F(ListActionsTest, SingleAssignmentKeepsTheSelection)
{
    openPage();
    useStore(ordered_json::object());
    select({listOrderJson("o3530", "pending"), listOrderJson("o3531", "pending")});
    showAssignDialogForSingleOrder(host, *selection.front());
    settle();
    auto* single = dialog("singleAssignDialog");
    ASSERT_TRUE(single);
    single->findChild<QRadioButton*>(QStringLiteral("member_u15"))->click();
    single->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Order assigned successfully")));
    EXPECT_EQ(server().requests("POST", "/orders/assign").at(0).json().dump(),
              R"({"orderId":"o3530","memberId":"u15","storeId":"s1"})");
    EXPECT_EQ(selection.size(), 2u);
}

TEST_F(ListActionsTest, BulkPixelEvents)
{
    openPage();
    useStore({{"metaPixel", kNoPixel}, {"tiktokPixel", kOnePixel}});
    select({listOrderJson("o3540", "pending"), listOrderJson("o3541", "pending"), listOrderJson("o3542", "pending"),
            listOrderJson("o3543", "pending"), listOrderJson("o3544", "pending")});
    QMenu menu;
    fillBulkActionsMenu(menu, host);
    QMenu* pixels = menu.findChild<QMenu*>(QStringLiteral("bulkPixelMenu"));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->title(), QStringLiteral("Send Meta Pixel Events"));
    const QStringList items = entriesOf(*pixels);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.front(), QStringLiteral("TikTok Pixel"));
    EXPECT_FALSE(items.contains(QStringLiteral("--")));

    server().script("POST", "/actions/sendEventsToTiktokPixel", Answer::json(200, {{"totalSuccessfulEvents", 5}}), 1);
    entry(*pixels, "tiktok_AddToWishlist")->trigger();
    settle();
    auto* confirm = dialog("bulkPixelDialog");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->findChild<QLabel*>(QStringLiteral("pixelNote")));
    EXPECT_EQ(confirm->findChild<QLabel*>(QStringLiteral("pixelNote"))->text(),
              QStringLiteral("5 events will be sent to 1 pixel(s)"));
    shoot(confirm, "order_list_actions_pixels", Language::en);
    confirm->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Successfully sent Add to Wishlist events for all orders (5 event(s))")));
    const auto sent = server().requests("POST", "/actions/sendEventsToTiktokPixel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json()["event"], "AddToWishlist");
    EXPECT_EQ(sent[0].json()["orderIds"].size(), 5u);
    EXPECT_TRUE(selection.empty());
    EXPECT_TRUE(waitFor([&] { return !window->findChild<QWidget*>(QStringLiteral("pixelProgress")); }));

    // A failed send keeps the selection; the log line carries no body.
    advance(4000);
    select({listOrderJson("o3540", "pending")});
    useStore({{"metaPixel", kOnePixel}});
    server().script("POST", "/actions/sendEventsToMetaPixel",
                    Answer::json(500, {{"message", "customer 0550123456 refused"}}), 1);
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        logged << m;
    });
    sendBulkMetaPixelEvents(host, MetaPixelEvent::lead);
    settle();
    dialog("bulkPixelDialog")->submit();
    // The server's words, never its status line.
    EXPECT_TRUE(snackShows(QStringLiteral("Error sending Lead events: customer 0550123456 refused")))
        << snackText().toStdString();
    qInstallMessageHandler(previous);
    EXPECT_EQ(selection.size(), 1u);
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(QStringLiteral("0550123456"))) << line.toStdString();
}

// The bulk pixel flow opened in French and read in English: the event named in
// the dialog, and each outcome's bar, in the language of the moment, also when
// switched back while the bar shows (they kept what they read at the start).
TEST_F(ListActionsTest, BulkPixelEventsFollowALanguageSwitch)
{
    const struct {
        const char* name;
        Answer answer;
        QString english, french;
    } cases[] = {
        {"all sent", Answer::json(200, {{"totalSuccessfulEvents", 1}}),
         QStringLiteral("Successfully sent Lead events for all orders (1 event(s))"),
         QStringLiteral("Événements Piste envoyés avec succès pour toutes les commandes (1 événement(s))")},
        {"some failed", Answer::json(200, {{"totalSuccessfulEvents", 1}, {"totalFailedEvents", 1}, {"totalOrders", 2}}),
         QStringLiteral("Successfully sent 1 event(s), 1 event(s) failed out of 2 orders"),
         QStringLiteral("1 événement(s) envoyé(s) avec succès, 1 événement(s) ont échoué sur 2 commandes")},
        {"refused", Answer::json(500, ordered_json::object()),
         QStringLiteral("Error sending Lead events: Something went wrong, please try again."),
         QStringLiteral("Erreur lors de l'envoi des événements Piste : Une erreur s'est produite, veuillez réessayer.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(Language::fr);
        useStore({{"metaPixel", kOnePixel}});
        select({listOrderJson("o3540", "pending")});
        server().script("POST", "/actions/sendEventsToMetaPixel", c.answer, 1);
        sendBulkMetaPixelEvents(host, MetaPixelEvent::lead);
        settle();
        FormDialog* confirm = dialog("bulkPixelDialog");
        ASSERT_TRUE(confirm);
        selvo::testing::runTask(scope->setLanguage(Language::en));
        const auto shownText = [&](const char* name) { return confirm->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        EXPECT_TRUE(waitFor([&] { return shownText("formDialogTitle") == QStringLiteral("Send Lead events for 1 orders"); }))
            << shownText("formDialogTitle").toStdString();
        EXPECT_EQ(shownText("pixelQuestion"),
                  QStringLiteral("Are you sure you want to send Lead events for all selected orders to Meta Pixel?"));
        confirm->submit();
        EXPECT_TRUE(snackShows(c.english)) << snackText().toStdString();
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        EXPECT_TRUE(snackShows(c.french)) << snackText().toStdString();
        advance(4000);
    }
}

// Events whose answer is lost may have been counted: told so, the selection
// kept, nothing sent again until the merchant asks.
TEST_F(ListActionsTest, BulkPixelEventsWhoseAnswerIsLostKeepTheSelection)
{
    const QString told = QStringLiteral("No answer came back: this may have gone through. Check before sending it again.");
    const struct {
        const char* pixel;
        std::string path;
        std::function<void()> send;
    } cases[] = {
        {"Meta", "/actions/sendEventsToMetaPixel", [this] { sendBulkMetaPixelEvents(host, MetaPixelEvent::lead); }},
        {"TikTok", "/actions/sendEventsToTiktokPixel", [this] { sendBulkTiktokPixelEvents(host, TiktokPixelEvent::search); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixel);
        openPage();
        useStore({{"metaPixel", kOnePixel}, {"tiktokPixel", kOnePixel}});
        select({listOrderJson("o3540", "pending"), listOrderJson("o3541", "pending")});
        server().clearLog();
        server().loseAnswers("POST", c.path);
        c.send();
        settle();
        ASSERT_TRUE(dialog("bulkPixelDialog"));
        dialog("bulkPixelDialog")->submit();
        EXPECT_TRUE(snackShows(told)) << snackText().toStdString();
        EXPECT_EQ(server().requests("POST", c.path).size(), 1u);
        EXPECT_EQ(selection.size(), 2u);
        advance(9000);  // the bar goes
    }
}

// The page goes while the events are on their way: the progress over the
// dialog and the dialog itself close once the answer is in, and the answer
// touches neither the selection nor a bar.
TEST_F(ListActionsTest, BulkPixelEventsEndQuietlyWhenThePageGoesMidSend)
{
    openPage();
    useStore({{"metaPixel", kOnePixel}});
    select({listOrderJson("o3540", "pending"), listOrderJson("o3541", "pending")});
    selvo::testing::AnswerGate gate;
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    auto answered = std::make_shared<std::atomic<bool>>(false);
    server().route("POST", "/actions/sendEventsToMetaPixel",
                   [held = gate.held(), arrived, answered](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
                       *arrived = true;
                       held.wait_for(std::chrono::seconds(60));
                       *answered = true;
                       return Answer::json(200, {{"totalSuccessfulEvents", 2}});
                   });
    sendBulkMetaPixelEvents(host, MetaPixelEvent::lead);
    advance(200);
    ASSERT_TRUE(dialog("bulkPixelDialog"));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
    advance(200);
    ASSERT_TRUE(window->findChild<QWidget*>(QStringLiteral("pixelProgress")));
    // Escape does not lift the progress while the send runs.
    QTest::keyClick(focused(), Qt::Key_Escape);
    advance(200);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("pixelProgress")));
    delete screen.data();
    settle();
    gate.open();
    ASSERT_TRUE(waitFor([&] {
        advance(200);
        return answered->load() && topRoute() == nullptr && !window->findChild<QWidget*>(QStringLiteral("pixelProgress"));
    }));
    EXPECT_EQ(selection.size(), 2u);
    EXPECT_EQ(snackText(), QString());
}

TEST_F(ListActionsTest, TagHistoryDialog)
{
    const ordered_json members = {
        {"u2", {{"userId", "u2"}, {"name", "Lina"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}},
        {"u1", {{"userId", "u1"}, {"name", "Demo"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const ordered_json tag = {{"name", "vip"}, {"color", 4280391411}};
    const ordered_json history = ordered_json::array(
        {{{"userId", "u2"}, {"tag", tag}, {"note", "call first"}, {"createdAt", "2024-12-01T09:05:00.000Z"}}});
    const ordered_json stored = listOrderJson("o3550", "pending", {{"metadata", {{"customOrderTagHistories", history}}}});
    server().put("orders", stored);
    const Order drawn = parseModel<Order>(stored.dump());

    // Another member opens Lina's entry: no buttons.
    openPage(Language::fr);
    useStore(ordered_json::object(), members, std::string("u9"));
    editCustomOrderTagsHistories(host, drawn, "vip");
    settle();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("tagAuthor"))->text(), QStringLiteral("Ajouté par Lina"));
    QString date = window->findChild<QLabel*>(QStringLiteral("tagDate"))->text();
    EXPECT_EQ(date.remove(QChar(0x200E)).remove(QChar(0x200F)), QStringLiteral("2024-12-01 à 09:05"));
    // The language switched while it is open: the author line follows.
    selvo::testing::runTask(scope->setLanguage(Language::en));
    EXPECT_TRUE(waitFor([&] {
        return window->findChild<QLabel*>(QStringLiteral("tagAuthor"))->text() == QStringLiteral("Added by Lina");
    })) << window->findChild<QLabel*>(QStringLiteral("tagAuthor"))->text().toStdString();
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("tagSave"))->isVisibleTo(window.get()));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->isVisibleTo(window.get()));

    // The owner gets both; a delivery written since the card was drawn survives the save.
    openPage(Language::en);
    useStore(ordered_json::object(), members, std::string("u1"));
    ordered_json later = stored;
    later["metadata"]["delivery"] = {{"service", "noest"}};
    server().put("orders", later);
    {
        // Its buttons open inside it, never as windows of their own.
        const selvo::testing::WindowsShown windows(window.get());
        editCustomOrderTagsHistories(host, drawn, "vip");
        settle();
        EXPECT_TRUE(windows.names().isEmpty()) << windows.names().join(QStringLiteral(", ")).toStdString();
    }
    ASSERT_TRUE(window->findChild<QPushButton*>(QStringLiteral("tagSave"))->isVisibleTo(window.get()));
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->isVisibleTo(window.get()));
    shoot(nullptr, "order_list_actions_tag", Language::en);
    window->findChild<QLineEdit*>(QStringLiteral("tagNote"))->clear();
    window->findChild<QPushButton*>(QStringLiteral("tagSave"))->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Order tagged successfully")));
    const auto puts = server().requests("PUT", "/orders/o3550");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json body = puts[0].json();
    EXPECT_EQ(body["storeId"], "s1");
    EXPECT_EQ(body["metadata"]["delivery"]["service"], "noest");
    EXPECT_EQ(body["metadata"]["customOrderTagHistories"][0]["note"], "");
    EXPECT_EQ(body["metadata"]["customOrderTagHistories"][0]["userId"], "u1");

    // Delete: a failure keeps the dialog, a success closes it.
    advance(4000);
    editCustomOrderTagsHistories(host, drawn, "vip");
    settle();
    server().script("PUT", "/orders/o3550", Answer::json(422, {{"errors", {{{"message", "locked"}}}}}), 1);
    window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->click();
    EXPECT_TRUE(snackShows(QStringLiteral("locked")));
    ASSERT_TRUE(window->findChild<QPushButton*>(QStringLiteral("tagDelete")));
    advance(12000);
    window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Tag deleted successfully")));
    EXPECT_EQ(server().find("orders", "o3550")->at("metadata")["customOrderTagHistories"].size(), 0u);
}

// A tag dialog opened on the list's copy while a teammate rewrote the tag's
// note: Save without touching the note keeps the teammate's.
TEST_F(ListActionsTest, TagHistorySavedWithItsNoteUntouchedKeepsATeammatesNote)
{
    const ordered_json members = {
        {"u1", {{"userId", "u1"}, {"name", "Demo"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const ordered_json tag = {{"name", "vip"}, {"color", 4280391411}};
    const ordered_json history = ordered_json::array(
        {{{"userId", "u1"}, {"tag", tag}, {"note", "call first"}, {"createdAt", "2024-12-01T09:05:00.000Z"}}});
    const ordered_json stored = listOrderJson("o3552", "pending", {{"metadata", {{"customOrderTagHistories", history}}}});
    const Order drawn = parseModel<Order>(stored.dump());
    ordered_json theirs = stored;
    theirs["metadata"]["customOrderTagHistories"][0]["note"] = "ring at noon";
    server().put("orders", theirs);

    openPage(Language::en);
    useStore(ordered_json::object(), members, std::string("u1"));
    editCustomOrderTagsHistories(host, drawn, "vip");
    settle();
    auto* note = window->findChild<QLineEdit*>(QStringLiteral("tagNote"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), QStringLiteral("call first"));
    window->findChild<QPushButton*>(QStringLiteral("tagSave"))->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Order tagged successfully")));
    EXPECT_EQ(server().find("orders", "o3552")->at("metadata")["customOrderTagHistories"][0]["note"], "ring at noon");
}

// A teammate removed the tag while its dialog was open: Save writes nothing and
// says so, the dialog kept with what was typed.
TEST_F(ListActionsTest, TagHistorySavedAfterATeammateRemovedTheTagSaysSo)
{
    const ordered_json members = {
        {"u1", {{"userId", "u1"}, {"name", "Demo"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const ordered_json tag = {{"name", "vip"}, {"color", 4280391411}};
    const ordered_json history = ordered_json::array(
        {{{"userId", "u1"}, {"tag", tag}, {"note", "call first"}, {"createdAt", "2024-12-01T09:05:00.000Z"}}});
    const ordered_json stored = listOrderJson("o3553", "pending", {{"metadata", {{"customOrderTagHistories", history}}}});
    const Order drawn = parseModel<Order>(stored.dump());
    ordered_json theirs = stored;
    theirs["metadata"]["customOrderTagHistories"] = ordered_json::array();
    server().put("orders", theirs);

    openPage(Language::fr);
    useStore(ordered_json::object(), members, std::string("u1"));
    editCustomOrderTagsHistories(host, drawn, "vip");
    settle();
    auto* note = window->findChild<QLineEdit*>(QStringLiteral("tagNote"));
    ASSERT_TRUE(note);
    note->setText(QStringLiteral("ring at noon"));
    server().clearLog();
    window->findChild<QPushButton*>(QStringLiteral("tagSave"))->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Cette étiquette a été retirée de la commande entre-temps")));
    EXPECT_TRUE(server().requests("PUT", "/orders/o3553").empty());
    ASSERT_TRUE(window->findChild<QLineEdit*>(QStringLiteral("tagNote")));
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("tagNote"))->text(), QStringLiteral("ring at noon"));
}

// The note is focused on opening and Enter saves it; a refused save keeps the
// dialog with what was typed; Save and Delete never write at the same time.
TEST_F(ListActionsTest, TagHistoryKeepsARefusedNoteAndWritesOneAtATime)
{
    const ordered_json members = {
        {"u1", {{"userId", "u1"}, {"name", "Demo"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const ordered_json tag = {{"name", "vip"}, {"color", 4280391411}};
    const ordered_json history = ordered_json::array(
        {{{"userId", "u1"}, {"tag", tag}, {"note", "call first"}, {"createdAt", "2024-12-01T09:05:00.000Z"}}});
    const ordered_json stored = listOrderJson("o3551", "pending", {{"metadata", {{"customOrderTagHistories", history}}}});
    server().put("orders", stored);
    const Order drawn = parseModel<Order>(stored.dump());

    openPage(Language::ar);
    useStore(ordered_json::object(), members, std::string("u1"));
    editCustomOrderTagsHistories(host, drawn, "vip");
    settle();
    auto* note = window->findChild<QLineEdit*>(QStringLiteral("tagNote"));
    ASSERT_TRUE(note);
    ASSERT_TRUE(waitFor([&] { return window->focusWidget() == note; }));
    QPointer<Route> dialog(Route::of(note));
    ASSERT_TRUE(dialog);

    note->selectAll();
    QTest::keyClicks(note, QStringLiteral("ring twice"));
    server().script("PUT", "/orders/o3551", Answer::json(422, {{"errors", {{{"message", "locked"}}}}}), 1);
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_TRUE(snackShows(QStringLiteral("locked")));
    EXPECT_EQ(server().requests("PUT", "/orders/o3551").size(), 1u);
    ASSERT_TRUE(dialog && !dialog->isCompleted());
    EXPECT_EQ(note->text(), QStringLiteral("ring twice"));

    // Delete, then Save pressed while the delete is on its way: one write, the delete's.
    advance(12000);
    window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->click();
    window->findChild<QPushButton*>(QStringLiteral("tagSave"))->click();
    window->findChild<QPushButton*>(QStringLiteral("tagDelete"))->click();
    ASSERT_TRUE(waitFor([&] { return !dialog || dialog->isCompleted(); }));
    settle();
    EXPECT_EQ(server().requests("PUT", "/orders/o3551").size(), 2u);
    EXPECT_EQ(server().find("orders", "o3551")->at("metadata")["customOrderTagHistories"].size(), 0u);
}

// A note typed in a tag's dialog: Escape asks first; Cancel on the question keeps
// the dialog and the note, Confirm closes it and writes nothing.
TEST_F(ListActionsTest, TagHistoryAsksBeforeEscapeDropsATypedNote)
{
    const ordered_json members = {
        {"u1", {{"userId", "u1"}, {"name", "Demo"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const ordered_json tag = {{"name", "vip"}, {"color", 4280391411}};
    const ordered_json history = ordered_json::array(
        {{{"userId", "u1"}, {"tag", tag}, {"note", "call first"}, {"createdAt", "2024-12-01T09:05:00.000Z"}}});
    const ordered_json stored = listOrderJson("o3553", "pending", {{"metadata", {{"customOrderTagHistories", history}}}});
    server().put("orders", stored);
    openPage(Language::en);
    useStore(ordered_json::object(), members, std::string("u1"));
    editCustomOrderTagsHistories(host, parseModel<Order>(stored.dump()), "vip");
    settle();
    auto* note = window->findChild<QLineEdit*>(QStringLiteral("tagNote"));
    ASSERT_TRUE(note);
    ASSERT_TRUE(waitFor([&] { return window->focusWidget() == note; }));
    QPointer<Route> dialog(Route::of(note));
    QTest::keyClicks(note, QStringLiteral("ring twice"));
    const QString typed = note->text();
    const auto answer = [&](const char* button) {
        QTest::keyClick(note, Qt::Key_Escape);
        QPushButton* pressed = nullptr;
        ASSERT_TRUE(waitFor([&] { return (pressed = window->findChild<QPushButton*>(QString::fromLatin1(button))); }))
            << "Escape closed it unasked";
        pressed->click();
        settle();
    };
    answer("confirmCancel");
    ASSERT_TRUE(dialog && !dialog->isCompleted());
    EXPECT_EQ(note->text(), typed);
    answer("confirmAccept");
    EXPECT_TRUE(waitFor([&] { return !dialog || dialog->isCompleted(); }));
    EXPECT_TRUE(server().requests("PUT", "/orders/o3553").empty());
}

// The dialogs in the three languages, for looking at.
TEST_F(ListActionsTest, GalleryScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openPage(language);
        useStore({{"payment", kPayment}, {"metaPixel", kOnePixel}, {"tiktokPixel", kOnePixel}, {"security", kPhoneSecurity}});
        select({listOrderJson("o3560", "pending"), listOrderJson("o3561", "accepted"), listOrderJson("o3562", "pending")});
        QMenu* menu = openRowActionsMenu(host, selection.front(), host.screen->mapToGlobal(QPoint(300, 80)),
                                         [](QMenu& m) { m.addAction(QStringLiteral("Send to Yalidine")); });
        advance(300);
        selvo::testing::saveScreenshot(menu, QStringLiteral("order_list_actions_row_menu") +
                                                 (language == Language::ar ? "_ar" : language == Language::fr ? "_fr" : "_en"));
        menu->close();
        settle();
        sendSmsDialog(host, *selection[1]);
        shoot(nullptr, "order_list_actions_sms", language);
        if (Route* r = Route::of(dialog("smsDialog")))
            r->dismiss();
        advance(400);
        showStatusChangeDialog(host, OrderStatus::accepted);
        shoot(nullptr, "order_list_actions_status", language);
        Route::of(dialog("statusChangeDialog"))->dismiss();
        advance(400);
        showAssignDialog(host);
        shoot(nullptr, "order_list_actions_assign", language);
        Route::of(dialog("assignDialog"))->dismiss();
        advance(400);
        showDispatchDialog(host);
        shoot(nullptr, "order_list_actions_dispatch", language);
        Route::of(dialog("dispatchDialog"))->dismiss();
        advance(400);
        handleBulkAction(host, QStringLiteral("delete"));
        shoot(nullptr, "order_list_actions_bulk_delete", language);
        Route::of(dialog("bulkDeleteDialog"))->dismiss();
        advance(400);
        sendBulkTiktokPixelEvents(host, TiktokPixelEvent::placeAnOrder);
        shoot(nullptr, "order_list_actions_pixels", language);
        Route::of(dialog("bulkPixelDialog"))->dismiss();
        advance(400);
        server().script("POST", "/orders/o3560/payment/checkout", Answer::json(200, {{"checkoutUrl", "https://pay.test/c/1"}}), 1);
        createPaymentLink(host, *selection.front());
        waitFor([&] { return window->findChild<QPushButton*>(QStringLiteral("copyPaymentLink")) != nullptr; });
        shoot(nullptr, "order_list_actions_payment_link", language);
        window->findChild<QPushButton*>(QStringLiteral("closePaymentLink"))->click();
        advance(400);
        const ordered_json history = ordered_json::array(
            {{{"userId", "u14"}, {"tag", {{"name", "vip"}, {"color", 4280391411}}}, {"note", "rappeler"},
              {"createdAt", "2024-12-01T09:05:00.000Z"}}});
        editCustomOrderTagsHistories(
            host, parseModel<Order>(listOrderJson("o3560", "pending", {{"metadata", {{"customOrderTagHistories", history}}}}).dump()),
            "vip");
        shoot(nullptr, "order_list_actions_tag", language);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
