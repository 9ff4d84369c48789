// The orders list screen against the stand-in server: the first load of the
// route's filters, live updates, paging, swipe actions, columns, the order
// form beside or below the list, and the filter bar on screen.
#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/dialog_checks.h"
#include "testing/locale_texts.h"
#include "testing/painted_list_focus.h"
#include "testing/painted_texts.h"
#include "testing/screenshot.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/orders/orders_list/order_form_pane.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/status_tabs.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "testing/stand_in/stand_in_server.h"
#include "selvo_deroruda/src/orders/orders_list/tests/orders_view_fixture.h"
#include "testing/stand_in/write_refusals.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <atomic>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::bringFocus;
using selvo::testing::FocusCame;
using selvo::testing::labelBeside;
using selvo::testing::StandInServer;

TEST_F(OrdersViewTest, TheFirstLoadCarriesTheRouteFiltersAndAnUnknownStatusIsDropped)
{
    orders_list::RoutePresets p;
    p.status = QStringLiteral("cancelled");
    p.deliveryService = QStringLiteral("orderdz");
    p.shippingCity = QStringLiteral("3");
    p.source = QStringLiteral("meta");
    openOrders(1280, 800, Language::en, p);
    const auto first = server().requests("GET", "/orders").front();
    const std::pair<const char*, const char*> wanted[] = {{"store_id", "s1"}, {"page", "1"}, {"status", "cancelled"},
                                                          {"deliveryService", "orderdz"}, {"shippingCity", "3"},
                                                          {"source", "meta"}};
    for (const auto& [key, value] : wanted)
        EXPECT_EQ(first.queryValues(key), std::vector<std::string>{value}) << key;

    server().clearLog();
    p.status = QStringLiteral("Pending");
    openOrders(1280, 800, Language::en, p);
    const auto second = server().requests("GET", "/orders").front();
    EXPECT_TRUE(second.queryValues("status").empty());
    EXPECT_EQ(second.queryValues("deliveryService"), std::vector<std::string>{"orderdz"});
    EXPECT_EQ(second.queryValues("source"), std::vector<std::string>{"meta"});
}

TEST_F(OrdersViewTest, LiveEventsOfTheRouteStoreEnterThroughTheFilters)
{
    seedOrders({orderJson("o3050", "pending", 30), orderJson("o3051", "pending", 40)});
    orders_list::RoutePresets p;
    p.status = QStringLiteral("pending");
    OrdersView* view = openOrders(1280, 800, Language::en, p);
    const std::string channel = "stores/s1/orders";
    ASSERT_TRUE(subscribed(channel));
    const auto before = keysOf(view->rows());
    ASSERT_EQ(std::count(before.begin(), before.end(), "o3050"), 1);
    const auto allCount = [&] { return view->statusTabs()->tabs()[0].count; };
    const std::optional<std::int64_t> counted = allCount();
    ASSERT_TRUE(counted);

    // Outside the status filter: held, not shown.
    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", orderJson("o3052", "cancelled", 1)}},
                        [&] { return view->bloc().state().orders->front()->id == "o3052"; }));
    settle();
    EXPECT_EQ(keysOf(view->rows()), before);
    EXPECT_EQ(allCount(), counted);

    // Matching: slides in at the top (under today's separator), and "All" counts it.
    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", orderJson("o3053", "pending", 1)}}, [&] {
        const auto keys = keysOf(view->rows());
        return std::find(keys.begin(), keys.end(), "o3053") != keys.end();
    }));
    EXPECT_EQ(view->rows()->lastSync()->kind, orders_list::DisplaySync::Kind::animate);  // the others stay
    EXPECT_EQ(allCount(), *counted + 1);
    ASSERT_TRUE(deliver(channel, {{"event", "deleted"}, {"data", orderJson("o3051", "pending", 40)}},
                        [&] { return allCount() == counted; }));
    // An update that leaves the filter takes the row away.
    ASSERT_TRUE(deliver(channel, {{"event", "updated"}, {"data", orderJson("o3050", "accepted", 30)}}, [&] {
        const auto keys = keysOf(view->rows());
        return std::find(keys.begin(), keys.end(), "o3050") == keys.end();
    }));
    // Unreadable payloads and other stores' channels change nothing.
    const auto shown = keysOf(view->rows());
    server().broadcast(channel, ordered_json::parse(R"({"event":"created","data":{"id":1}})"));
    server().broadcast("stores/s4/orders", {{"event", "created"}, {"data", orderJson("o3054", "pending", 1, "1", "s4")}});
    // Events come in order: once an event sent after them is held, both have been taken or dropped.
    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", orderJson("o3055", "cancelled", 1)}},
                        [&] { return view->bloc().state().orders->front()->id == "o3055"; }));
    settle();
    EXPECT_EQ(keysOf(view->rows()), shown);
    const auto& held = *view->bloc().state().orders;
    ASSERT_GE(held.size(), 2u);
    EXPECT_EQ(held[1]->id, "o3053");
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](const auto& order) { return order->id == "o3054"; }));

    delete view;
    EXPECT_TRUE(subscribed(channel, "unsubscribe"));
}

// An event whose order does not read leaves a line in the log, with the order's id and
// what the reader met but not the customer's name or phone, and the channel goes on.
TEST_F(OrdersViewTest, AnUnreadableLiveOrderIsLoggedAndTheNextOneLands)
{
    OrdersView* view = openOrders(1280, 800, Language::en);
    const std::string channel = "stores/s1/orders";
    ASSERT_TRUE(subscribed(channel));
    const selvo::testing::WarningLines warnings;
    const auto logged = [&](const QString& part) {
        for (const QString& line : selvo::testing::WarningLines::lines())
            if (line.contains(QStringLiteral("Dropped an orders channel event")) && line.contains(part))
                return line;
        return QString();
    };
    ordered_json untotalled = orderJson("o3070", "pending", 1, "0661 98-76-54");
    untotalled.erase("subtotal");
    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", untotalled}},
                        [&] { return !logged(QStringLiteral("o3070")).isEmpty(); }));
    const QString line = logged(QStringLiteral("o3070"));
    EXPECT_TRUE(line.contains(QStringLiteral("subtotal"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("0661"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Client"))) << line.toStdString();
    // No order at all: logged without an id.
    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", "o3071"}},
                        [&] { return !logged(QStringLiteral("(no id)")).isEmpty(); }));

    ASSERT_TRUE(deliver(channel, {{"event", "created"}, {"data", orderJson("o3072", "pending", 1)}}, [&] {
        const auto keys = keysOf(view->rows());
        return std::find(keys.begin(), keys.end(), "o3072") != keys.end();
    }));
    const auto keys = keysOf(view->rows());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "o3070"), 0);
}

TEST_F(OrdersViewTest, AnOrderTakenWhileTheHubWasAwayIsListedOnceItIsBack)
{
    seedOrders({orderJson("o3060", "pending", 30)});
    orders_list::RoutePresets p;
    p.status = QStringLiteral("pending");
    OrdersView* view = openOrders(1280, 800, Language::en, p);
    ASSERT_TRUE(subscribed("stores/s1/orders"));
    server().clearLog();

    // The hub is lost; the order taken meanwhile has no event that reaches the list.
    const int streamsBefore = server().streamRequests();
    server().setRefuseStreams(true);
    server().dropStreams();
    seedOrders({orderJson("o3061", "pending", 1)});
    ASSERT_TRUE(waitFor([&] { return server().streamRequests() > streamsBefore; }));  // a refused attempt
    EXPECT_TRUE(server().requests("GET", "/orders").empty()) << "reloaded while the hub was still away";

    // Back: page 1 again under the same filters, and the new order is listed.
    server().setRefuseStreams(false);
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/orders").empty(); }, 15000));
    const auto reload = server().requests("GET", "/orders").front();
    EXPECT_EQ(reload.queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(reload.queryValues("status"), std::vector<std::string>{"pending"});
    EXPECT_TRUE(waitFor([&] {
        const auto keys = keysOf(view->rows());
        return std::find(keys.begin(), keys.end(), "o3061") != keys.end();
    }));

    // A view that is gone no longer reloads when the hub comes back again.
    delete view;
    server().clearLog();
    server().dropStreams();
    ASSERT_TRUE(waitFor([] { return sv.realtime->hub().status() == transmit::TransmitStatus::reconnecting; }));
    ASSERT_TRUE(waitFor([] { return sv.realtime->hub().status() == transmit::TransmitStatus::connected; }, 15000));
    QTest::qWait(100);
    EXPECT_TRUE(server().requests("GET", "/orders").empty());
}

TEST_F(OrdersViewTest, TheSelectionIsKeptByIdAcrossLiveUpdates)
{
    seedOrders({orderJson("o3050", "pending", 30), orderJson("o3051", "pending", 40)});
    OrdersView* view = openOrders(1280, 800);
    ASSERT_TRUE(subscribed("stores/s1/orders"));
    const OrderRef first = view->bloc().state().orders->front();
    view->handleSelection(first);
    ASSERT_TRUE(deliver("stores/s1/orders", {{"event", "updated"}, {"data", orderJson(first->id, "review", 30)}},
                        [&] { return view->bloc().state().orders->front()->status == OrderStatus::review; }));
    ASSERT_EQ(view->selectedOrders().size(), 1u);
    EXPECT_EQ(view->selectedOrders()[0]->status, OrderStatus::review);  // the latest copy
    // Ticking the updated row again unselects it; no second copy stays behind.
    view->handleSelection(view->bloc().state().orders->front());
    EXPECT_TRUE(view->selectedOrders().empty());
}

// A click belongs to the part of the row it began on: when a live order
// slides in above between press and release, the row now under the pointer is
// neither ticked nor opened; when its own row moved a little (the list
// scrolled), its card under the pointer is not opened by a press on its box.
TEST_F(OrdersViewTest, ARowThatSlidUnderThePointerBeforeTheReleaseTakesNoClick)
{
    seedOrders({orderJson("o3060", "pending", 30), orderJson("o3061", "pending", 40)});
    OrdersView* view = openOrders(1280, 800);
    ASSERT_TRUE(subscribed("stores/s1/orders"));
    OrderRowsView* rows = view->rows();
    const auto shown = [&](const std::string& id) {
        const auto keys = keysOf(rows);
        return std::find(keys.begin(), keys.end(), id) != keys.end();
    };
    const struct {
        OrderCardTarget part;
        const char* entering;  // none: the list scrolls a little instead
    } cases[] = {{OrderCardTarget::selection, "o3062"}, {OrderCardTarget::card, "o3063"}, {OrderCardTarget::selection, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entering ? c.entering : "scrolled");
        rows->verticalScrollBar()->setValue(0);
        const auto part = rows->partRect("o3060", c.part);
        ASSERT_TRUE(part);
        const QPoint at = c.part == OrderCardTarget::card ? QPoint(part->center().x(), part->top() + 60) : part->center();
        QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, at);
        if (c.entering) {
            ASSERT_TRUE(deliver("stores/s1/orders", {{"event", "created"}, {"data", orderJson(c.entering, "pending", 1)}},
                                [&] { return shown(c.entering); }));
            advance(700);  // the entering row has grown in: the pressed one stands lower
        } else {
            // Less than the box's own height: the point leaves the box, not the card.
            rows->verticalScrollBar()->setValue(part->height() * 2 / 3);
            const auto moved = rows->partRect("o3060", OrderCardTarget::card);
            ASSERT_TRUE(moved && moved->contains(at));
        }
        ASSERT_NE(rows->partRect("o3060", c.part), part);
        QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, at);
        advance(400);
        EXPECT_TRUE(view->selectedIds().empty());
        EXPECT_FALSE(view->focusedOrder());
    }
    rows->verticalScrollBar()->setValue(0);
    // A click that stays on its row still ticks it.
    const auto box = rows->partRect("o3060", OrderCardTarget::selection);
    ASSERT_TRUE(box);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, box->center());
    EXPECT_EQ(view->selectedIds(), std::set<std::string>{"o3060"});
}

// The list from the keys: the arrows (Home, End) walk its rows from the first
// in view, Space ticks the current one, Enter opens it, the menu key opens its
// menu and Escape leaves the focus on the list at the same row; a click
// makes its row the current one.
TEST_F(OrdersViewTest, TheKeysWalkTheRowsAndTickOpenAndShowTheMenuOfTheCurrentOne)
{
    seedOrders({orderJson("o3070", "pending", 30), orderJson("o3071", "pending", 40), orderJson("o3072", "review", 50)});
    OrdersView* view = openOrders(1400, 800);
    OrderRowsView* rows = view->rows();
    ASSERT_TRUE(waitFor([&] { return rows->rowRect("o3072").has_value(); }));
    std::vector<std::string> ids;
    for (const OrderRef& order : *view->bloc().state().orders)
        ids.push_back(order->id);
    ASSERT_GE(ids.size(), 3u);
    rows->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return rows->hasFocus(); }));
    EXPECT_EQ(rows->currentId(), ids[0]);
    const auto key = [&](int pressed) { QTest::keyClick(rows, Qt::Key(pressed)); };
    key(Qt::Key_Down);
    EXPECT_EQ(rows->currentId(), ids[1]);
    key(Qt::Key_End);
    EXPECT_EQ(rows->currentId(), ids.back());
    ASSERT_TRUE(rows->rowRect(ids.back()));
    EXPECT_LE(rows->rowRect(ids.back())->bottom(), rows->viewport()->height());  // brought into view
    key(Qt::Key_Home);
    EXPECT_EQ(rows->currentId(), ids[0]);
    key(Qt::Key_Up);
    EXPECT_EQ(rows->currentId(), ids[0]);

    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(view->selectedIds(), std::set<std::string>{ids[1]});
    key(Qt::Key_Space);
    EXPECT_TRUE(view->selectedIds().empty());

    QTest::keyClick(rows, Qt::Key_Menu);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !QApplication::activePopupWidget() && rows->hasFocus(); }));
    EXPECT_EQ(rows->currentId(), ids[1]);

    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view->focusedOrder().has_value(); }));
    EXPECT_EQ((*view->focusedOrder())->id, ids[1]);

    // A click on a row: the keys go on from there.
    const auto box = rows->partRect(ids[2], OrderCardTarget::selection);
    ASSERT_TRUE(box);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, box->center());
    EXPECT_EQ(rows->currentId(), ids[2]);
}

// A key acts only on a row shown as current: with the list focused by the code
// or after a click elsewhere, Space, Enter or the menu key first shows the row
// the next one acts on; a row gone with a live change, or scrolled away, is
// shown before a key acts on the one standing there.
TEST_F(OrdersViewTest, AKeyActsOnlyOnARowShownAsCurrent)
{
    std::vector<ordered_json> seeded;
    for (int i = 0; i < 8; ++i)
        seeded.push_back(orderJson("o308" + std::to_string(i), "pending", 30 + i));
    seedOrders(seeded);
    OrdersView* view = openOrders(1400, 700);
    OrderRowsView* rows = view->rows();
    ASSERT_TRUE(waitFor([&] { return rows->rowRect("o3087").has_value(); }));
    const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; };
    const auto focusedId = [&] { return view->focusedOrder() ? (*view->focusedOrder())->id : std::string(); };
    struct Case {
        const char* name;
        FocusCame came;
        Qt::Key key;
    };
    for (const Case& c : {Case{"code, space", FocusCame::byCode, Qt::Key_Space},
                          Case{"click, space", FocusCame::afterAClickBeside, Qt::Key_Space},
                          Case{"code, menu", FocusCame::byCode, Qt::Key_Menu},
                          Case{"click, menu", FocusCame::afterAClickBeside, Qt::Key_Menu},
                          Case{"code, enter", FocusCame::byCode, Qt::Key_Return},
                          Case{"click, enter", FocusCame::afterAClickBeside, Qt::Key_Return}}) {
        SCOPED_TRACE(c.name);
        QLabel* beside = nullptr;  // found again: an order opened makes the pane anew
        ASSERT_TRUE(waitFor([&] { return (beside = labelBeside(view, rows)) != nullptr; }));
        // Down: another row than the last case's.
        bringFocus(rows, beside, c.came, Qt::Key_Down, [&] { settle(); });
        ASSERT_TRUE(rows->hasFocus());
        ASSERT_FALSE(showsFocusMark(rows));
        const std::string current = rows->currentId();
        const std::string opened = focusedId();
        QTest::keyClick(rows, c.key);
        settle();
        EXPECT_TRUE(view->selectedIds().empty());
        EXPECT_FALSE(popup());
        EXPECT_EQ(focusedId(), opened);
        EXPECT_TRUE(showsFocusMark(rows));
        EXPECT_NE(focusRingTarget(), rows) << "the row's mark alone, no ring round the list";
        EXPECT_EQ(rows->currentId(), current);
        QTest::keyClick(rows, c.key);
        switch (c.key) {
        case Qt::Key_Space:
            EXPECT_EQ(view->selectedIds(), std::set<std::string>{current});
            QTest::keyClick(rows, Qt::Key_Space);
            EXPECT_TRUE(view->selectedIds().empty());
            break;
        case Qt::Key_Menu:
            ASSERT_TRUE(waitFor(popup));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return !popup() && rows->hasFocus(); }));
            settle();
            window->activateWindow();  // the menu's window gave the activation back late
            ASSERT_TRUE(waitFor([&] { return rows->hasFocus(); }));
            break;
        default:
            ASSERT_TRUE(waitFor([&] { return focusedId() == current; }));
            break;
        }
    }

    // The row the keys were on goes: the first one in view is shown, then ticked.
    rows->verticalScrollBar()->setValue(0);
    rows->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows, Qt::Key_Home);
    QTest::keyClick(rows, Qt::Key_Down);
    const std::string gone = rows->currentId();
    ASSERT_TRUE(showsFocusMark(rows));
    ASSERT_TRUE(deliver("stores/s1/orders", {{"event", "deleted"}, {"data", orderJson(gone, "pending", 31)}},
                        [&] { return !rows->orderOf(gone); }));
    settle();
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_TRUE(view->selectedIds().empty());
    const std::string standing = rows->currentId();
    EXPECT_NE(standing, gone);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(view->selectedIds(), std::set<std::string>{standing});
    QTest::keyClick(rows, Qt::Key_Space);

    // Scrolled away by the wheel: brought back into view first.
    bringFocus(rows, nullptr, FocusCame::scrolledAway, Qt::Key_Home, [&] { settle(); });
    const std::string first = rows->currentId();
    ASSERT_FALSE(rows->rowRect(first)->intersects(rows->viewport()->rect()));
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_TRUE(view->selectedIds().empty());
    EXPECT_TRUE(rows->rowRect(first)->intersects(rows->viewport()->rect()));
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(view->selectedIds(), std::set<std::string>{first});
}

TEST_F(OrdersViewTest, ScrollingPastNinetyPercentAsksTheNextPageSpacedOnTheClock)
{
    routeFirstPageOf("pending", 70, std::chrono::milliseconds(300));
    OrdersView* view = openOrders(1280, 800);
    QScrollBar* bar = view->rows()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] { return bar->maximum() > 0; }));  // the rows are laid out after the answer
    const auto pageRequests = [&](const std::string& number) {
        int n = 0;
        for (const auto& r : server().requests("GET", "/orders"))
            n += r.queryValues("page") == std::vector<std::string>{number};
        return n;
    };
    bar->setValue(int(bar->maximum() * 0.95));
    ASSERT_TRUE(waitFor([&] { return pageRequests("2") == 1; }));
    ASSERT_EQ(view->bloc().state().status, FetchStatus::loading);
    bar->setValue(bar->maximum());  // while it loads
    ASSERT_TRUE(waitFor([&] { return view->bloc().state().status == FetchStatus::loaded; }));
    EXPECT_EQ(view->bloc().state().page, 2);
    advance(1500);  // 1500 ms after the first ask
    bar->setValue(bar->maximum() - 1);
    settle();
    EXPECT_EQ(pageRequests("3"), 0);
    advance(1);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return pageRequests("3") == 1; }));
    EXPECT_EQ(pageRequests("2"), 1);
}

TEST_F(OrdersViewTest, SwipeActionsSetTheStatusAndCallTheCleanedPhone)
{
    seedOrders({orderJson("o3", "processing", 5)});
    OrdersView* view = openOrders(1280, 800, Language::fr);
    OrderRowsView* rows = view->rows();
    rows->openSwipe("o3", true);
    settle();
    ASSERT_TRUE(rows->swipeButtonRect(1));
    EXPECT_EQ(orders_list::leadingSwipeTargets(OrderStatus::processing),
              (std::vector<OrderStatus>{OrderStatus::completed, OrderStatus::cancelled}));
    const QImage shot = rows->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(rows->swipeButtonRect(0)->topLeft() + QPoint(6, 6)), orderStatusColor(OrderStatus::completed));
    EXPECT_EQ(shot.pixelColor(rows->swipeButtonRect(1)->topLeft() + QPoint(6, 6)), orderStatusColor(OrderStatus::cancelled));
    selvo::testing::saveScreenshot(rows->viewport(), QStringLiteral("orders_list_swipe_row_fr"));

    server().clearLog();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->swipeButtonRect(0)->center());
    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/orders/o3").empty(); }));
    EXPECT_EQ(server().requests("PUT", "/orders/o3")[0].json(), (ordered_json{{"storeId", "s1"}, {"status", "completed"}}));
    ASSERT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("Terminé")); }));

    advance(500);
    rows->openSwipe("o3", false);
    settle();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->swipeButtonRect(0)->center());
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(), QStringLiteral("tel:0550123456"));
    advance(500);
    EXPECT_FALSE(rows->swipedId());
}

// The status menu of the row of `orderId`, opened by a click on its status button; none when it did not open.
QMenu* openStatusMenu(OrdersView* view, const char* orderId)
{
    const auto button = view->rows()->partRect(orderId, OrderCardTarget::statusButton);
    if (!button)
        return nullptr;
    QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, button->center());
    QMenu* menu = nullptr;
    StoresFixture::waitFor([&] {
        for (auto* m : view->window()->findChildren<QMenu*>(QStringLiteral("orderStatusMenu")))
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    });
    return menu;
}

// The card's status menu open while a teammate moves the order's status: the
// menu follows (the new status is the one not offered), and the status the
// order had is offered again and sent.
TEST_F(OrdersViewTest, AnOpenStatusMenuFollowsATeammatesStatusChange)
{
    seedOrders({orderJson("o3", "processing", 5)});
    OrdersView* view = openOrders(1280, 800);
    const std::string channel = "stores/s1/orders";
    ASSERT_TRUE(subscribed(channel));
    QMenu* menu = openStatusMenu(view, "o3");
    ASSERT_NE(menu, nullptr);
    const auto entry = [&](const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    ASSERT_TRUE(entry(QStringLiteral("Done")) && entry(QStringLiteral("In Delivery")));
    menu->setActiveAction(entry(QStringLiteral("Done")));
    ASSERT_FALSE(entry(QStringLiteral("In Delivery"))->isEnabled());
    ASSERT_TRUE(deliver(channel, {{"event", "updated"}, {"data", orderJson("o3", "completed", 5)}},
                        [&] { return !entry(QStringLiteral("Done"))->isEnabled(); }));
    EXPECT_TRUE(entry(QStringLiteral("In Delivery"))->isEnabled());
    EXPECT_EQ(menu->activeAction(), entry(QStringLiteral("Done")));  // where the merchant was in it
    server().clearLog();
    entry(QStringLiteral("In Delivery"))->trigger();
    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/orders/o3").empty(); }));
    EXPECT_EQ(server().requests("PUT", "/orders/o3")[0].json(), (ordered_json{{"storeId", "s1"}, {"status", "processing"}}));
    menu->close();
}

// A status change from the card's menu that the server refuses, or that never
// reaches it, says why and leaves the row as the server has it; once the
// server answers again the next change goes through.
TEST_F(OrdersViewTest, ARefusedStatusChangeFromTheCardMenuIsToldAndTheNextOneGoesThrough)
{
    seedOrders({orderJson("o3", "processing", 5)});
    OrdersView* view = openOrders(1280, 800);
    auto chooseDone = [&] {
        QMenu* menu = openStatusMenu(view, "o3");
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Done"))
                a->trigger();
        menu->close();
    };
    auto statusOfRow = [&] {
        for (const OrderRef& o : *view->bloc().state().orders)
            if (o->id == "o3")
                return std::optional<OrderStatus>(o->status);
        return std::optional<OrderStatus>();
    };
    for (const auto& c : selvo::testing::writeRefusals()) {
        SCOPED_TRACE(c.what);
        server().clearLog();
        server().script("PUT", "/orders/o3", c.answer, 1);
        chooseDone();
        ASSERT_TRUE(waitFor([&] { return view->bloc().state().status == FetchStatus::error; }, 8000));
        ASSERT_TRUE(waitFor([&] { advance(100); return !snackText().isEmpty(); }));
        // The server's words, never its status line.
        EXPECT_TRUE(selvo::testing::tellsRefusal(c, snackText())) << snackText().toStdString();
        EXPECT_EQ(statusOfRow(), OrderStatus::processing);
        advance(11000);  // the error bar goes
        ASSERT_TRUE(waitFor([&] { return snackText().isEmpty(); }));
    }
    chooseDone();
    ASSERT_TRUE(waitFor([&] { return statusOfRow() == OrderStatus::completed; }, 8000));
    EXPECT_TRUE(waitFor([&] { return view->bloc().state().status == FetchStatus::loaded; }));
}

// A refused status change leaves the list as it was, paging on: Load More
// stays and scrolling to the end asks the next page.
TEST_F(OrdersViewTest, ARefusedStatusChangeKeepsThePagingGoing)
{
    routeFirstPageOf("processing", 70);
    OrdersView* view = openOrders(1280, 800);
    QScrollBar* bar = view->rows()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] { return bar->maximum() > 0; }));
    const auto pageTwoAsked = [&] {
        for (const auto& r : server().requests("GET", "/orders"))
            if (r.queryValues("page") == std::vector<std::string>{"2"})
                return true;
        return false;
    };
    for (const auto& c : selvo::testing::writeRefusals()) {
        SCOPED_TRACE(c.what);
        server().script("PUT", "/orders/o3000", c.answer, 1);
        OrderUpdate update;
        update.storeId = "s1";
        update.status = OrderStatus::completed;
        // The list still shows the refusal before: the wait is for this one.
        const std::size_t sent = server().requests("PUT", "/orders/o3000").size();
        view->bloc().add(orders_event::Update{"o3000", update});
        ASSERT_TRUE(waitFor([&] {
            return server().requests("PUT", "/orders/o3000").size() > sent &&
                   view->bloc().state().status == FetchStatus::error;
        }, 8000));
        EXPECT_TRUE(waitFor([&] { return view->rows()->loadMoreButton()->isVisible(); }));
        advance(11000);  // the error bar goes
    }
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitFor([&] { return pageTwoAsked(); }));
}

TEST_F(OrdersViewTest, TheColumnSetIsChosenFromTheFirstWidthAndKept)
{
    using C = orders_list::OrderColumn;
    OrdersView* view = openOrders(700, 800);
    EXPECT_EQ(view->activeColumns(), (std::vector<C>{C::order, C::cart, C::total, C::actions}));
    resizeWindow(1300, 800);
    EXPECT_EQ(view->activeColumns(), (std::vector<C>{C::order, C::cart, C::total, C::actions}));
    view = openOrders(960, 800);
    EXPECT_EQ(view->activeColumns().size(), 6u);
    resizeWindow(400, 800);
    EXPECT_EQ(view->activeColumns().size(), 6u);
}

TEST_F(OrdersViewTest, TheFormOpensInASheetBelow1400AndBesideTheListFrom1400)
{
    seedOrders({orderJson("o3050", "pending", 5), orderJson("o3051", "review", 8)});
    OrdersView* view = openOrders(1399, 800);
    ASSERT_FALSE(view->isWideLayout());
    // The sheet rises with the order's own form and keeps it once up: the
    // fields the user reaches while it rises are the ones that stay.
    const auto card = view->rows()->partRect("o3050", OrderCardTarget::card);
    ASSERT_TRUE(card);
    QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, QPoint(card->center().x(), card->top() + 60));
    QPointer<CreateOrUpdateOrderForm> rising = view->formPane()->form();
    ASSERT_TRUE(rising);
    ASSERT_TRUE(rising->state().order());
    EXPECT_EQ(rising->state().order()->id, "o3050");
    advance(400);
    EXPECT_EQ(view->formPane()->form(), rising.data());
    EXPECT_DOUBLE_EQ(view->sheetSize(), 0.27);
    ASSERT_TRUE(view->focusedOrder());
    EXPECT_EQ((*view->focusedOrder())->id, "o3050");
    tap(view, "o3050");
    EXPECT_DOUBLE_EQ(view->sheetSize(), 0);
    EXPECT_FALSE(view->focusedOrder());
    auto* add = view->findChild<QToolButton*>(QStringLiteral("addOrderButton"));
    EXPECT_EQ(add->size(), QSize(56, 56));  // its own, not the theme's tool buttons' 38
    click(add);
    advance(400);
    EXPECT_DOUBLE_EQ(view->sheetSize(), 1);
    // Escape in a field of the sheet closes it as its close button does.
    const auto escapeInAField = [&] {
        auto* field = view->formPane()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_Escape);
        advance(400);
    };
    escapeInAField();
    EXPECT_DOUBLE_EQ(view->sheetSize(), 0);

    view = openOrders(1400, 800);
    ASSERT_TRUE(view->isWideLayout());
    tap(view, "o3051");
    ASSERT_TRUE(view->focusedOrder());
    EXPECT_EQ(view->formPane()->width(), 400);
    auto* cancel = view->formPane()->findChild<QPushButton*>(QStringLiteral("formCancelButton"));
    ASSERT_NE(cancel, nullptr);
    click(cancel);
    settle();
    EXPECT_FALSE(view->focusedOrder());
    tap(view, "o3051");
    ASSERT_TRUE(view->focusedOrder());
    escapeInAField();
    EXPECT_FALSE(view->focusedOrder());
}

// What the merchant types in the order's form stays, with the focus, when the
// window crosses the 1400 breakpoint either way.
TEST_F(OrdersViewTest, WhatIsTypedInTheOrderFormSurvivesAResizeAcrossTheBreakpoint)
{
    seedOrders({orderJson("o3060", "pending", 5)});
    OrdersView* view = openOrders(1400, 800);
    ASSERT_TRUE(view->isWideLayout());
    QPointer<QLineEdit> name = typeBeforeTheCustomerName(view, "o3060");
    ASSERT_TRUE(name);
    QPointer<CreateOrUpdateOrderForm> form = view->formPane()->form();
    const QString typed = QStringLiteral("Mme Client o3060");
    ASSERT_EQ(name->text(), typed);
    const auto kept = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(view->formPane()->form(), form.data()) << "the form was made again";
        ASSERT_TRUE(form && name);
        EXPECT_EQ(name->text(), typed);
        EXPECT_EQ(form->state().values().customerName, typed);
    };

    resizeWindow(1300, 800);  // narrow: the sheet, raised from the edit button
    ASSERT_FALSE(view->isWideLayout());
    click(view->findChild<QToolButton*>(QStringLiteral("addOrderButton")));
    advance(400);
    ASSERT_GT(view->sheetSize(), 0);
    kept("narrow");
    ASSERT_NE(view->formPane()->findChild<QToolButton*>(QStringLiteral("sheetClose")), nullptr);
    // Back in the field, then wide again: the focus and the cursor stay too.
    name->setFocus(Qt::TabFocusReason);
    name->setCursorPosition(3);
    resizeWindow(1400, 800);
    ASSERT_TRUE(view->isWideLayout());
    settle();
    kept("wide again");
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(view->formPane()->findChild<QToolButton*>(QStringLiteral("sheetClose")), nullptr);
    EXPECT_NE(view->formPane()->findChild<QPushButton*>(QStringLiteral("formCancelButton")), nullptr);
}

// Typed in an order's form beside the list or in the sheet: every way that
// lets the form go asks first; Cancel keeps the form with what was typed,
// Confirm goes on. A form nothing was typed in goes without a question.
TEST_F(OrdersViewTest, AnOrdersFormWithEditsAsksBeforeItIsLetGo)
{
    seedOrders({orderJson("o3070", "pending", 5), orderJson("o3071", "pending", 6)});
    struct Case {
        const char* name;
        int width;
        std::function<void(OrdersView*)> leave;
        const char* focusedAfter;  // none: no order focused once left
    };
    const auto escapeInTheForm = [](OrdersView* view) {
        QTest::keyClick(view->formPane()->findChild<QLineEdit*>(QStringLiteral("customerName")), Qt::Key_Escape);
    };
    const Case cases[] = {
        {"Cancel", 1400, [&](OrdersView* view) { click(view->formPane()->findChild<QPushButton*>(QStringLiteral("formCancelButton"))); }, nullptr},
        {"Escape beside the list", 1400, escapeInTheForm, nullptr},
        {"another order", 1400, [&](OrdersView* view) { tap(view, "o3071"); }, "o3071"},
        {"the same order again", 1400, [&](OrdersView* view) { tap(view, "o3070"); }, nullptr},
        {"the sheet's close", 1000, [&](OrdersView* view) { click(view->formPane()->findChild<QToolButton*>(QStringLiteral("sheetClose"))); }, nullptr},
        {"Escape in the sheet", 1000, escapeInTheForm, nullptr},
        {"another order under the sheet", 1000, [&](OrdersView* view) { tap(view, "o3071"); }, "o3071"},
    };
    const auto answer = [&](const char* name) {
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QString::fromLatin1(name)) != nullptr; }, 5000)) << "no question";
        click(find<QPushButton>(QString::fromLatin1(name)));
        advance(400);
        ASSERT_TRUE(waitFor([&] { advance(50); return find<QPushButton>(QString::fromLatin1(name)) == nullptr; }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrdersView* view = openOrders(c.width, 800);
        QPointer<QLineEdit> name = typeBeforeTheCustomerName(view, "o3070");
        ASSERT_TRUE(name);
        QPointer<CreateOrUpdateOrderForm> form = view->formPane()->form();
        ASSERT_TRUE(form->state().hasEdits());

        c.leave(view);
        answer("confirmCancel");
        EXPECT_EQ(view->formPane()->form(), form.data()) << "the form went";
        ASSERT_TRUE(form && name);
        EXPECT_EQ(name->text(), QStringLiteral("Mme Client o3070"));
        ASSERT_TRUE(view->focusedOrder());
        EXPECT_EQ((*view->focusedOrder())->id, "o3070");

        c.leave(view);
        answer("confirmAccept");
        advance(400);
        if (c.focusedAfter) {
            ASSERT_TRUE(view->focusedOrder());
            EXPECT_EQ((*view->focusedOrder())->id, c.focusedAfter);
        } else {
            EXPECT_FALSE(view->focusedOrder());
        }
    }

    // Nothing typed: another order takes the form at once.
    OrdersView* view = openOrders(1400, 800);
    tap(view, "o3070");
    tap(view, "o3071");
    EXPECT_EQ(find<QPushButton>(QStringLiteral("confirmCancel")), nullptr);
    ASSERT_TRUE(view->focusedOrder());
    EXPECT_EQ((*view->focusedOrder())->id, "o3071");
}

// The side form let go while its save is on its way (its row tapped again)
// still tells how the save ended: a refusal over the list, a success too.
TEST_F(OrdersViewTest, ASideFormLetGoWhileSavingTellsHowTheSaveEnded)
{
    struct Case {
        std::string id;
        std::optional<selvo::testing::Answer> answer;  // none: the stand-in's own
        QString shown;
    };
    const Case cases[] = {
        {"o3052", selvo::testing::Answer::json(500, {{"message", "Server Error"}}), QStringLiteral("Server Error")},
        {"o3053", std::nullopt, QStringLiteral("Order updated successfully")},
    };
    seedOrders({orderJson("o3052", "pending", 5), orderJson("o3053", "pending", 6)});
    OrdersView* view = openOrders(1400, 800);
    ASSERT_TRUE(view->isWideLayout());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tap(view, c.id);
        QPointer<CreateOrUpdateOrderForm> form = view->formPane()->form();
        ASSERT_TRUE(form && form->state().order());
        auto gate = std::make_shared<selvo::testing::AnswerGate>();
        auto held = std::make_shared<std::atomic<int>>(0);
        server().route("PUT", "/orders/" + c.id, [held, answer = c.answer, wait = gate->held()](
                                                     const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
            ++*held;
            wait.wait_for(std::chrono::seconds(60));
            return answer;
        });
        click(form->findChild<QPushButton*>(QStringLiteral("saveOrderButton")));
        ASSERT_TRUE(waitFor([&] { return *held == 1; }));
        tap(view, c.id);  // the form is busy: its row lets it go
        EXPECT_FALSE(view->focusedOrder());
        gate->open();
        ASSERT_TRUE(waitFor([&] { advance(100); return snackText().contains(c.shown); }, 8000)) << snackText().toStdString();
        EXPECT_TRUE(waitFor([&] { return form.isNull(); }));
        advance(11000);  // the bar goes
        ASSERT_TRUE(waitFor([&] { advance(100); return snackText().isEmpty(); })) << snackText().toStdString();
    }
}

// The sheet up over the list leaves the bar pinned over the rows its room
// beside the sheet: none of the bar's controls hides under it (Tab would stop
// there unseen), and the bar spans the list again once the sheet is down.
TEST_F(OrdersViewTest, TheSheetUpKeepsTheBarsControlsBesideIt)
{
    seedOrders({orderJson("o3060", "pending", 5)});
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        OrdersView* view = openOrders(1030, 700, language);
        auto* bar = view->findChild<QWidget*>(QStringLiteral("ordersToolbar"));
        ASSERT_NE(bar, nullptr);
        const int fullWidth = bar->width();
        click(view->findChild<QToolButton*>(QStringLiteral("addOrderButton")));
        advance(400);
        ASSERT_DOUBLE_EQ(view->sheetSize(), 1);
        const QRect sheet(view->formPane()->mapTo(view, QPoint(0, 0)), view->formPane()->size());
        int stops = 0;
        for (QWidget* control : bar->findChildren<QWidget*>()) {
            if (!isTabStop(control))
                continue;
            ++stops;
            const QRect at(control->mapTo(view, QPoint(0, 0)), control->size());
            EXPECT_FALSE(sheet.intersects(at)) << control->objectName().toStdString() << " under the sheet";
        }
        EXPECT_GT(stops, 0);
        click(view->formPane()->findChild<QToolButton*>(QStringLiteral("sheetClose")));
        advance(400);
        EXPECT_EQ(bar->width(), fullWidth);
    }
}

TEST_F(OrdersViewTest, PlacesAndTotalsInTheCells)
{
    openScreen(800, 600, Language::fr);
    Order o;
    o.shippingState = "31";
    const auto& state = ordersTexts(window.get()).state();
    EXPECT_EQ(orders_list::placeTextOf(o, std::nullopt, state), (orders_list::PlaceText{QStringLiteral("Oran"), QStringLiteral("??")}));
    o.shippingState = "16";
    o.shippingCity = "3";
    const auto alger = orders_list::placeTextOf(o, std::string("dz"), state);
    EXPECT_EQ(alger.state, QStringLiteral("Alger"));
    EXPECT_NE(alger.city, QStringLiteral("3"));
    o.shippingState = "59";
    o.shippingCity = "x";
    EXPECT_EQ(orders_list::placeTextOf(o, std::nullopt, state), (orders_list::PlaceText{QStringLiteral("59"), QStringLiteral("x")}));
    o.shippingCountry = "fr";
    o.shippingCity.reset();
    o.metadata = JsonMap{{"shippingStateLabel", Json("Île-de-France")}};
    EXPECT_EQ(orders_list::placeTextOf(o, std::nullopt, state),
              (orders_list::PlaceText{QStringLiteral("Île-de-France"), QStringLiteral("??")}));
}

// Orders of two weeks ago: the Order cell tells its age in the language shown,
// the Date cell in Arabic whatever the language ("قبل أسبوعين"), and a language
// switch with the list open rewords the rows painted next (the Order cell read
// the language the list opened in), the date separators with them.
TEST_F(OrdersScreensTest, TheOrderCellTellsTheAgeInTheLanguageShownAlsoAfterASwitch)
{
    seedOrders({orderJson("o3090", "pending", 14 * 24 * 60)});
    const auto paintedRows = [](OrdersView* view) {
        selvo::testing::PaintedTexts painted;
        {
            QPainter painter(&painted);
            view->rows()->viewport()->render(&painter);
        }
        return painted.lines();
    };
    const auto ageIn = [](Language language) { return selvo::testing::textsIn(language).g().ago().weeks(2, 2); };
    const auto separatorsIn = [](Language language) {
        const auto& d = selvo::testing::textsIn(language).ordersView().dateSeparators();
        return QStringList{d.today(), d.yesterday(), d.thisWeek(), d.lastWeek(), d.thisMonth(), d.lastMonth()};
    };
    const auto anySeparator = [&](const QStringList& lines, Language language) {
        for (const QString& label : separatorsIn(language))
            if (lines.contains(label))
                return true;
        return false;
    };
    const Language languages[] = {Language::ar, Language::fr, Language::en};
    // The o3090 row's Order cell in `language` and its Date cell in Arabic; no
    // other age nor a separator in another language.
    const auto inOnly = [&](const QStringList& lines, Language language) {
        const qsizetype arabicAges = lines.filter(ageIn(Language::ar)).size();
        if (arabicAges < (language == Language::ar ? 2 : 1) || !anySeparator(lines, language))
            return false;
        if (language != Language::ar && lines.filter(ageIn(language)).isEmpty())
            return false;
        for (const Language other : languages)
            if (other != language &&
                ((other != Language::ar && !lines.filter(ageIn(other)).isEmpty()) || anySeparator(lines, other)))
                return false;
        return true;
    };
    const struct {
        Language opened;
        Language switched;
    } cases[] = {{Language::ar, Language::en}, {Language::fr, Language::ar}, {Language::en, Language::fr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.opened));
        OrdersView* view = openOrders(1280, 800, c.opened);
        ASSERT_TRUE(view->rows()->rowRect("o3090"));
        EXPECT_TRUE(inOnly(paintedRows(view), c.opened)) << paintedRows(view).join(u'|').toStdString();
        selvo::testing::runTask(scope->setLanguage(c.switched));
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return inOnly(paintedRows(view), c.switched); }, 4000))
            << paintedRows(view).join(u'|').toStdString();
    }
}

// A phone with the searched digits on yellow reads in its own order in an Arabic row,
// as it does without the search.
TEST_F(OrdersScreensTest, ASearchMatchKeepsThePhoneInItsOrderRightToLeft)
{
    seedOrders({orderJson("o3091", "pending", 5, "0555 11 22 33")});
    for (const Language language : {Language::ar, Language::en}) {
        SCOPED_TRACE(int(language));
        OrdersView* view = openOrders(1280, 800, language);
        ASSERT_TRUE(view->rows()->rowRect("o3091"));
        for (const QString& search : {QString(), QStringLiteral("0555"), QStringLiteral("22"), QStringLiteral("1 2"), QStringLiteral("33")}) {
            view->setSearchText(search);
            advance(50);  // the narrowed rows drawn; the server is asked only after the pause
            selvo::testing::PaintedTexts painted;
            {
                QPainter painter(&painted);
                painter.setLayoutDirection(view->layoutDirection());  // as on the screen
                view->rows()->viewport()->render(&painter);
            }
            EXPECT_TRUE(painted.lines().contains(QStringLiteral("0555 11 22 33")))
                << search.toStdString() << ": " << painted.lines().join(QStringLiteral(" | ")).toStdString();
        }
    }
}

TEST_F(OrdersViewTest, AListOfMoreThanAHundredRowsIsPlainAndKeepsItsChildren)
{
    // 100 orders three days apart and their separators, in one page.
    ordered_json data = ordered_json::array();
    for (int i = 0; i < 100; ++i)
        data.push_back(orderJson("o30" + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "pending",
                                 1 + i * 3 * 24 * 60));
    server().script("GET", "/orders", Answer::json(200, {{"data", data}, {"meta", {{"total", 100}, {"currentPage", 1}, {"perPage", 100}}}}));
    OrdersView* view = openOrders(1280, 800);
    ASSERT_GT(view->rows()->shownKeys().size(), 100u);
    EXPECT_FALSE(view->rows()->isAnimated());
    const int children = int(view->rows()->viewport()->children().size());
    view->rows()->verticalScrollBar()->setValue(view->rows()->verticalScrollBar()->maximum() / 2);
    view->setSearchText(QStringLiteral("o300"));
    settle();
    EXPECT_TRUE(view->rows()->isAnimated());
    EXPECT_LE(view->rows()->shownKeys().size(), 20u);  // ten orders and their separators
    EXPECT_EQ(int(view->rows()->viewport()->children().size()), children);
}


TEST_F(OrdersScreensTest, ARowWithTheReturnRiskBannerHoldsTheWholeCard)
{
    ordered_json risky = orderJson("o3070", "accepted", 1);
    risky["metadata"] = {{"riskOfReturnScoreInEcotrack", 0.56}, {"totalPreviousOrdersInEcotrack", 25}};
    seedOrders({risky});
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        OrdersView* view = openOrders(1280, 720, language);
        const auto row = view->rows()->rowRect("o3070");
        ASSERT_TRUE(row);
        for (const OrderCardTarget part : {OrderCardTarget::selection, OrderCardTarget::statusButton, OrderCardTarget::addTag}) {
            const auto box = view->rows()->partRect("o3070", part);
            ASSERT_TRUE(box) << int(part);
            EXPECT_TRUE(row->contains(*box)) << int(part);
        }
        shot(QStringLiteral("orders_list_return_risk_") + QString::fromLatin1(code));
    }
}

TEST_F(OrdersScreensTest, GalleryRowsSeparatorsEmptyStateAndSheetInEachLanguage)
{
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        const QString suffix = QString::fromLatin1(code);
        OrdersView* view = openOrders(1280, 800, language);
        shot(QStringLiteral("orders_list_") + suffix);
        QScrollBar* scroll = view->rows()->verticalScrollBar();
        scroll->setValue(scroll->maximum() * 7 / 10);
        advance(700);
        shot(QStringLiteral("orders_list_separators_") + suffix);
        scroll->setValue(0);
        settle();
        view->rows()->openSwipe(view->bloc().state().orders->front()->id, true);
        settle();
        shot(QStringLiteral("orders_list_swipe_") + suffix);
        view->rows()->openSwipe(view->bloc().state().orders->front()->id, false);
        settle();
        shot(QStringLiteral("orders_list_swipe_trailing_") + suffix);

        orders_list::RoutePresets none;
        none.status = QStringLiteral("draft");
        none.source = QStringLiteral("nowhere");
        openOrders(1280, 800, language, none);
        shot(QStringLiteral("orders_list_empty_") + suffix);

        view = openOrders(1200, 800, language);
        tap(view, view->bloc().state().orders->front()->id);
        click(view->findChild<QToolButton*>(QStringLiteral("addOrderButton")));
        advance(400);
        shot(QStringLiteral("orders_list_sheet_") + suffix);

        view = openOrders(1500, 860, language);
        tap(view, view->bloc().state().orders->front()->id);
        shot(QStringLiteral("orders_list_wide_") + suffix);

        view = openOrders(420, 800, language);
        shot(QStringLiteral("orders_list_narrow_") + suffix);
    }
}

// The menu takes the bar's freshly made choices and owns them.
void adoptActions(QMenu& menu, const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        action->setParent(&menu);
    menu.addActions(actions);
}

TEST_F(OrdersScreensTest, FilterBarMenusDateRangeAndSavedFilterDialogInEachLanguage)
{
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        server().clearLog();
        openOrders(1100, 760, language, {}, "s4");
        const QString suffix = QString::fromLatin1(code);
        auto* bar = window->findChild<OrdersSmartFilterBar*>();
        ASSERT_NE(bar, nullptr);
        shot(QStringLiteral("orders_filter_bar_") + suffix);

        // A status choice through the menu reaches the server.
        QList<QAction*> statusMenu = bar->choiceMenu(QStringLiteral("status"), bar);
        ASSERT_EQ(statusMenu.size(), 7);
        QMenu status;
        adoptActions(status, statusMenu);
        status.adjustSize();
        selvo::testing::saveScreenshot(&status, QStringLiteral("orders_status_menu_") + suffix);
        server().clearLog();
        statusMenu[5]->trigger();
        ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/orders").empty(); }));
        EXPECT_EQ(server().requests("GET", "/orders").back().queryValues("status"), std::vector<std::string>{"completed"});
        settle();

        QMenu custom;
        adoptActions(custom, bar->choiceMenu(QStringLiteral("customStatus"), bar));
        custom.adjustSize();
        selvo::testing::saveScreenshot(&custom, QStringLiteral("orders_custom_status_menu_") + suffix);
        EXPECT_EQ(custom.actions().size(), 3);  // the disabled one is left out

        auto* menuButton = bar->bar()->menuButton();
        menuButton->openMenu();
        settle();
        selvo::testing::saveScreenshot(menuButton->menu(), QStringLiteral("orders_filter_menu_") + suffix);
        menuButton->closeMenu();

        // The date chip opens the date range panel.
        bar->bar()->togglePin(QStringLiteral("date"));
        settle();
        auto* dateChip = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
        ASSERT_NE(dateChip, nullptr);
        auto* icon = dateChip->findChild<QAbstractButton*>(QStringLiteral("filterIconButton"));
        ASSERT_NE(icon, nullptr);
        click(icon);
        advance(400);
        shot(QStringLiteral("orders_date_range_") + suffix);
        auto* today = window->findChild<QWidget*>(QStringLiteral("presetButton0"));
        ASSERT_NE(today, nullptr);
        server().clearLog();
        click(today);
        advance(400);
        ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/orders").empty(); }));
        EXPECT_EQ(server().requests("GET", "/orders").back().queryValues("created_after").size(), 1u);
        bar->bar()->togglePin(QStringLiteral("date"));

        auto showing = SavedFilterDialog::show(window.get(), {}, std::nullopt);
        advance(400);
        shot(QStringLiteral("orders_saved_filter_dialog_") + suffix);
        ASSERT_NE(topRoute(), nullptr);
        topRoute()->dismiss();
        advance(400);
        EXPECT_FALSE(selvo::testing::runTask(std::move(showing)));
    }
}

// An edit of an order's lines is priced by the server: the list shows the new
// total (the server's answer and its update event), not the old one.
TEST_F(OrdersViewTest, AnEditedOrderShowsItsNewTotal)
{
    seedOrders({orderJson("o3095", "pending", 2)});
    OrdersView* view = openOrders(1280, 800);
    ASSERT_TRUE(subscribed("stores/s1/orders"));
    const auto totalOf = [view](const std::string& id) -> double {
        for (const OrderRef& o : view->bloc().state().orders.value_or(OrderRefs{}))
            if (o->id == id)
                return o->total.toDouble();
        return -1;
    };
    ASSERT_EQ(totalOf("o3095"), 7100);
    OrderItem item = parseModel<Order>(server().find("orders", "o3095")->dump()).items.front();
    item.quantity = 2;
    OrderUpdate edit;
    edit.storeId = "s1";
    edit.items = List<OrderItem>{item};
    auto saving = sv.orders.update(std::move(edit), QStringLiteral("o3095"));
    const Order saved = selvo::testing::runTask(std::move(saving));
    EXPECT_EQ(saved.total.toDouble(), 13600);
    EXPECT_EQ(saved.subtotal.toDouble(), 13000);
    ASSERT_TRUE(waitFor([&] { return totalOf("o3095") == 13600; }));
    settle();
    shot(QStringLiteral("orders_list_edited_total_en"));
}

}  // namespace
}  // namespace selvo::ui::testing
