// The orders holder against the stand-in server.
#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QMenu>

#include <algorithm>
#include <atomic>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::Pairs;
using selvo::testing::StandInServer;

OrderRef findOrder(const std::optional<OrderRefs>& orders, const std::string& id)
{
    if (orders)
        for (const OrderRef& order : *orders)
            if (order->id == id)
                return order;
    return nullptr;
}

class OrdersTest : public StoresFixture {
public:
    StandInServer& server() { return StoresTestEnv::server(); }
    bool runLoad(OrdersBloc& bloc, orders_event::Load load)
    {
        bool done = false;
        auto task = [&]() -> QCoro::Task<> {
            co_await bloc.run(std::move(load));
            done = true;
        };
        auto running = task();
        return waitFor([&] { return done; });
    }
};



TEST_F(OrdersTest, ALoadSendsTheFiltersWithTheDefaultOrderAndNoLimit)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    OrderListFilters f{.status = OrderStatus::processing, .paymentStatus = PaymentStatus::paid, .customStatus = "Rappel"};
    ASSERT_TRUE(runLoad(bloc, {"s2", f, 1, std::nullopt}));
    const auto requests = server().requests("GET", "/orders");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (Pairs{{"page", "1"}, {"store_id", "s2"}, {"status", "processing"}, {"paymentStatus", "paid"},
                                        {"orderBy[column]", "created_at"}, {"orderBy[direction]", "desc"},
                                        {"customStatus", "Rappel"}}));
    EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
}

TEST_F(OrdersTest, TheStandInSortsBoundsAndFilters)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {.customStatus = "Rappel", .createdAfter = DateTime::utc(2026, 1, 1)}, 1, std::nullopt}));
    const auto& s = bloc.state();
    ASSERT_TRUE(s.orders && !s.orders->empty());
    for (std::size_t i = 0; i < s.orders->size(); ++i) {
        EXPECT_EQ((*s.orders)[i]->customStatus, "Rappel");
        EXPECT_GT((*s.orders)[i]->createdAt, DateTime::utc(2026, 1, 1));
        if (i > 0) {
            EXPECT_GE((*s.orders)[i - 1]->createdAt, (*s.orders)[i]->createdAt);
        }
    }
    ASSERT_TRUE(runLoad(bloc, {"s4", {.deliveryService = DeliveryServiceFilter{.key = "ecotrack"}}, 1, std::string("o10")}));
    for (const auto& o : *bloc.state().orders)
        EXPECT_NE(o->id.find("o10"), std::string::npos);

    // A saved filter's query tree narrows the page the server sends.
    const SavedFilter under = SavedFilter::fromApiQuery(
        "Total < 10000", braxo::ApiQuery{braxo::and_({{"total", braxo::QueryOperation::LessThan, Json(10000), {}}})});
    ASSERT_TRUE(runLoad(bloc, {"s1", {.savedFilter = under}, 1, std::nullopt}));
    ASSERT_TRUE(bloc.state().orders && !bloc.state().orders->empty());
    for (const auto& o : *bloc.state().orders)
        EXPECT_LT(o->total.toDouble(), 10000) << o->id;
    EXPECT_EQ(server().requests("GET", "/orders").back().queryValues("braxo").size(), 1u);
}

TEST_F(OrdersTest, AnOvertakenLoadIsDropped)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    Answer slow = Answer::json(200, {{"data", ordered_json::array()}, {"meta", {{"total", 0}, {"perPage", 20}, {"currentPage", 1}}}});
    slow.delay = std::chrono::milliseconds(500);
    server().script("GET", "/orders", slow, 1);
    bloc.add(orders_event::Load{"s4", {}, 1, std::nullopt});
    waitFor([&] { return server().requests("GET", "/orders").size() == 1; });
    ASSERT_TRUE(runLoad(bloc, {"s4", {.status = OrderStatus::completed}, 1, std::nullopt}));
    const auto newer = bloc.state();
    ASSERT_TRUE(newer.orders && !newer.orders->empty());
    QTest::qWait(700);  // the slow empty answer arrives and is dropped
    EXPECT_EQ(bloc.state(), newer);
}

// The list reloads page 1 when the hub comes back; an order created, edited
// or deleted while that page was on its way must not be undone by a page read
// before it.
TEST_F(OrdersTest, RealtimeChangesWhileAPageIsOnItsWayStayOverThePage)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    ASSERT_TRUE(bloc.state().orders && bloc.state().orders->size() >= 2);
    const Order edited = [&] {
        Order copy = *(*bloc.state().orders)[0];
        copy.customerName = "Edited meanwhile";
        return copy;
    }();
    const std::string deleted = (*bloc.state().orders)[1]->id;
    Order created = edited;
    created.id = "o-created-meanwhile";

    selvo::testing::AnswerGate gate;
    auto heldOnce = std::make_shared<std::atomic_bool>(false);
    server().route("GET", "/orders", [held = gate.held(), heldOnce](const auto&) -> std::optional<Answer> {
        if (!heldOnce->exchange(true))
            held.wait_for(std::chrono::seconds(30));
        return std::nullopt;  // the stand-in's own page, as read now
    });
    const std::size_t before = server().requests("GET", "/orders").size();
    bloc.add(orders_event::Load{"s4", {}, 1, std::nullopt});
    ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/orders").size() > before; }));
    bloc.add(orders_event::Add{created});
    bloc.add(orders_event::Edit{edited});
    bloc.add(orders_event::Delete{deleted});
    ASSERT_TRUE(waitFor([&] { return !findOrder(bloc.state().orders, deleted); }));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return bloc.state().status == FetchStatus::loaded; }));

    const auto& orders = *bloc.state().orders;
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.front()->id, created.id);
    const OrderRef shown = findOrder(bloc.state().orders, edited.id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->customerName, edited.customerName);
    EXPECT_FALSE(findOrder(bloc.state().orders, deleted));
}

TEST_F(OrdersTest, UpdateFailuresKeepTheListWithTheirViolations)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    const std::size_t held = bloc.state().orders->size();
    const std::string id = (*bloc.state().orders)[0]->id;
    struct Case {
        Answer answer;
        std::string message;
    } cases[] = {
        {Answer::json(422, {{"errors", ordered_json::array({{{"message", "bad status"}, {"field", "status"}}})}}), "bad status"},
        {Answer::json(500, {{"message", "down"}}), ""},
    };
    for (auto& c : cases) {
        server().script("PUT", "/orders/" + id, c.answer, 1);
        bool done = false;
        OrdersEvent update = orders_event::Update{id, OrderUpdate{}};
        auto task = [&]() -> QCoro::Task<> {
            co_await bloc.run(std::move(update));
            done = true;
        };
        auto running = task();
        ASSERT_TRUE(waitFor([&] { return done; }));
        const auto& s = bloc.state();
        EXPECT_EQ(s.status, FetchStatus::error);
        EXPECT_EQ(s.orders->size(), held);
        ASSERT_TRUE(s.exception);
        ASSERT_EQ(s.exception->errors().size(), 1u);
        if (!c.message.empty())
            EXPECT_EQ(s.exception->errors()[0].message, c.message);
        else
            EXPECT_FALSE(s.exception->errors()[0].message.empty());
    }
}

// An update that ends while a page is on its way leaves the list loading: a
// list shown at rest would offer the next page of the list before, and a
// refusal is still told.
TEST_F(OrdersTest, AnUpdateEndingWhileAPageIsOnItsWayLeavesTheListLoading)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    const std::string id = (*bloc.state().orders)[0]->id;
    const struct {
        const char* what;
        std::optional<Answer> answer;  // none: stored
    } cases[] = {
        {"stored", std::nullopt},
        {"refused", Answer::json(500, {{"message", "down"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.answer)
            server().script("PUT", "/orders/" + id, *c.answer, 1);
        selvo::testing::AnswerGate gate;
        auto heldOnce = std::make_shared<std::atomic_bool>(false);
        server().route("GET", "/orders", [held = gate.held(), heldOnce](const auto&) -> std::optional<Answer> {
            if (!heldOnce->exchange(true))
                held.wait_for(std::chrono::seconds(30));
            return std::nullopt;
        });
        const std::size_t before = server().requests("GET", "/orders").size();
        bloc.add(orders_event::Load{"s4", {.status = OrderStatus::pending}, 1, std::nullopt});
        ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/orders").size() > before; }));
        std::vector<FetchStatus> seen;
        QObject watching;
        QObject::connect(&bloc, &OrdersBloc::stateChanged, &watching, [&](const OrdersState& s) { seen.push_back(s.status); });
        bool done = false;
        OrdersEvent update = orders_event::Update{id, OrderUpdate{}};
        auto task = [&]() -> QCoro::Task<> {
            co_await bloc.run(std::move(update));
            done = true;
        };
        auto running = task();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(bloc.state().status, FetchStatus::loading);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), FetchStatus::error), c.answer ? 1 : 0);
        gate.open();
        EXPECT_TRUE(waitFor([&] { return bloc.state().status == FetchStatus::loaded; }));
    }
}

// Two status changes of one order in quick succession: the first, stored
// first, answers slowly and lands after the second's answer. The list keeps
// the status the order has now.
TEST_F(OrdersTest, AnOlderAnswerLandingLastLeavesTheNewerOrder)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    const std::string id = (*bloc.state().orders)[0]->id;
    selvo::testing::AnswerGate gate;
    auto heldOnce = std::make_shared<std::atomic_bool>(false);
    // The first update is stored at once, its answer held.
    server().route("PUT", "/orders/" + id,
                   [stand = &server(), id, held = gate.held(), heldOnce](const selvo::testing::LoggedRequest& request)
                       -> std::optional<Answer> {
                       if (heldOnce->exchange(true))
                           return std::nullopt;
                       ordered_json order = stand->item("orders", id);
                       order["status"] = request.json()["status"];
                       order["updatedAt"] = DateTime::nowUtc().addMicroseconds(-1000000).toIso8601();
                       stand->put("orders", order);
                       held.wait_for(std::chrono::seconds(30));
                       return Answer::json(200, order);
                   });
    const auto statusUpdate = [&](OrderStatus status) {
        OrderUpdate update;
        update.storeId = "s4";
        update.status = status;
        return orders_event::Update{id, std::move(update)};
    };
    bloc.add(statusUpdate(OrderStatus::review));
    ASSERT_TRUE(waitFor([&] { return server().requests("PUT", "/orders/" + id).size() == 1; }));
    bloc.add(statusUpdate(OrderStatus::accepted));
    ASSERT_TRUE(waitFor([&] { return findOrder(bloc.state().orders, id)->status == OrderStatus::accepted; }));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return bloc.state().status == FetchStatus::loaded; }));
    EXPECT_EQ(findOrder(bloc.state().orders, id)->status, OrderStatus::accepted);
    EXPECT_EQ(server().item("orders", id)["status"], "accepted");
}

// The followed channel's payloads: created and updated orders take their place,
// a deleted one goes, anything that does not read as an order event is dropped.
TEST_F(OrdersTest, RealtimePayloadsBecomeListChanges)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    ASSERT_TRUE(bloc.state().orders && bloc.state().orders->size() >= 2);
    const OrderRef first = (*bloc.state().orders)[0];
    const std::string second = (*bloc.state().orders)[1]->id;
    const ordered_json order = *first->toJson();
    ordered_json renamed = order;
    renamed["customerName"] = "Renamed live";
    ordered_json fresh = order;
    fresh["id"] = "o-live";
    ordered_json gone = order;
    gone["id"] = second;
    const struct {
        ordered_json payload;
        std::string id;
        bool listed;
        std::optional<std::string> name;
    } cases[] = {
        {{{"event", "created"}, {"data", fresh}}, "o-live", true, std::nullopt},
        {{{"event", "updated"}, {"data", renamed}}, first->id, true, "Renamed live"},
        {{{"event", "deleted"}, {"data", gone}}, second, false, std::nullopt},
        {{{"event", "moved"}, {"data", fresh}}, "o-live", true, std::nullopt},        // unknown event: dropped
        {{{"event", "deleted"}, {"data", "o-live"}}, "o-live", true, std::nullopt},   // unreadable order: dropped
        {ordered_json::array({"deleted"}), "o-live", true, std::nullopt},
    };
    for (const auto& c : cases) {
        auto running = bloc.run(orders_event::Realtime{Json(c.payload)});
        const OrderRef shown = findOrder(bloc.state().orders, c.id);
        EXPECT_EQ(shown != nullptr, c.listed) << c.payload.dump();
        if (shown && c.name) {
            EXPECT_EQ(shown->customerName, c.name) << c.payload.dump();
        }
    }
    EXPECT_EQ(bloc.state().orders->front()->id, "o-live");
}

// The "All" count stays the server's count of the list's filters without the search through
// what the channel and the list's own writes bring: the copies held tell where an order stood,
// a list holding every counted order knows one it does not hold was not counted, and where
// neither tells (an order on a page not loaded changed), the list counts again.
TEST_F(OrdersTest, TheListCountFollowsLiveChanges)
{
    const orders_event::Load accepted{"s1", {.status = OrderStatus::accepted}, 1, std::nullopt};  // 23: two pages
    const orders_event::Load pending{"s4", {.status = OrderStatus::pending}, 1, std::nullopt};    // 19: one page
    const orders_event::Load every{"s4", {}, 1, std::nullopt};
    const auto idsOf = [&](orders_event::Load load) {
        OrdersBloc lister(sdkOrdersBlocCalls());
        std::vector<std::string> ids;
        if (runLoad(lister, std::move(load)) && lister.state().orders)
            for (const OrderRef& order : *lister.state().orders)
                ids.push_back(order->id);
        return ids;
    };
    const auto page2 = [&](orders_event::Load load) {
        load.page = 2;
        return idsOf(std::move(load)).front();
    };
    const auto first = [&](const orders_event::Load& load) { return idsOf(load).front(); };
    const auto hubEvent = [](const char* event, const ordered_json& order) -> OrdersEvent {
        return orders_event::Realtime{Json(ordered_json{{"event", event}, {"data", order}})};
    };
    // The order changed on the server as a teammate changes it, and the hub's word of it.
    const auto changed = [&](const std::string& id, const char* status) {
        ordered_json order = server().item("orders", id);
        if (status)
            order["status"] = status;
        order["customerName"] = "Changed elsewhere";
        order["updatedAt"] = "2031-01-01T00:00:00.000Z";
        server().put("orders", order);
        return std::vector<OrdersEvent>{hubEvent("updated", order)};
    };
    const auto deleted = [&](const std::string& id, bool hubCopy) {
        const ordered_json order = server().item("orders", id);
        server().remove("orders", id);
        return std::vector<OrdersEvent>{hubCopy ? hubEvent("deleted", order) : OrdersEvent(orders_event::Delete{id})};
    };
    const auto created = [&](const char* store, const char* status, bool fromForm) {
        ordered_json order = server().item("orders", first(accepted));
        order["id"] = server().freshId("orders");
        order["storeId"] = store;
        order["status"] = status;
        order["createdAt"] = order["updatedAt"] = "2031-01-01T00:00:00.000Z";
        server().put("orders", order);
        std::vector<OrdersEvent> events;
        if (fromForm)
            events.push_back(orders_event::Add{parseModel<Order>(order.dump())});
        events.push_back(hubEvent("created", order));
        return events;
    };
    const orders_event::Load s1Pending{"s1", {.status = OrderStatus::pending}, 1, std::nullopt};
    const orders_event::Load s4Accepted{"s4", {.status = OrderStatus::accepted}, 1, std::nullopt};

    const struct {
        const char* what;
        orders_event::Load load;
        std::function<std::vector<OrdersEvent>()> change;
        bool asks;  // the count is read again
    } cases[] = {
        {"a held order leaves the tab", accepted, [&] { return changed(first(accepted), "cancelled"); }, false},
        {"a held order changes within the tab", accepted, [&] { return changed(first(accepted), nullptr); }, false},
        {"an order on a page not loaded leaves the tab", accepted, [&] { return changed(page2(accepted), "cancelled"); }, true},
        {"an order not held enters a tab not wholly held", accepted, [&] { return changed(first(s1Pending), "accepted"); }, true},
        {"an order not held enters a tab wholly held", pending, [&] { return changed(first(s4Accepted), "pending"); }, false},
        {"an order on a page not loaded changes, no filter", every, [&] { return changed(page2(every), "cancelled"); }, false},
        {"an order on a page not loaded is deleted", accepted, [&] { return deleted(page2(accepted), true); }, false},
        {"an order not held is deleted, without its copy", accepted, [&] { return deleted(page2(accepted), false); }, true},
        {"an order outside the tab is deleted", accepted, [&] { return deleted(first(s1Pending), true); }, false},
        {"a held order is deleted", pending, [&] { return deleted(first(pending), true); }, false},
        {"an order is created in the tab", accepted, [&] { return created("s1", "accepted", false); }, false},
        {"an order is created outside the tab", accepted, [&] { return created("s1", "pending", false); }, false},
        {"the form's new order and its hub event", pending, [&] { return created("s4", "pending", true); }, false},
        {"a created order's event twice", accepted, [&] {
             std::vector<OrdersEvent> events = created("s1", "accepted", false);
             events.push_back(events.front());
             return events;
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrdersBloc bloc(sdkOrdersBlocCalls());
        ASSERT_TRUE(runLoad(bloc, c.load));
        ASSERT_TRUE(bloc.state().listTotal);
        const std::vector<OrdersEvent> events = c.change();
        const std::size_t before = server().requests("GET", "/orders").size();
        for (const OrdersEvent& event : events) {
            auto running = bloc.run(event);
        }
        OrdersBloc counter(sdkOrdersBlocCalls());
        ASSERT_TRUE(runLoad(counter, c.load));
        const std::optional<std::int64_t> expected = counter.state().listTotal;
        EXPECT_TRUE(waitFor([&] { return bloc.state().listTotal == expected; }))
            << *bloc.state().listTotal << " shown, " << *expected << " on the server";
        std::size_t counts = 0;
        const auto requests = server().requests("GET", "/orders");
        for (std::size_t i = before; i < requests.size(); ++i)
            counts += requests[i].queryValues("limit") == std::vector<std::string>{"1"} ? 1 : 0;
        EXPECT_EQ(counts > 0, c.asks);
    }
}

// An update stored through the list moves the count as its hub event would, and the event coming
// after it counts nothing again.
TEST_F(OrdersTest, TheListCountFollowsTheListsOwnUpdates)
{
    OrdersBloc bloc(sdkOrdersBlocCalls());
    ASSERT_TRUE(runLoad(bloc, {"s1", {.status = OrderStatus::accepted}, 1, std::nullopt}));
    ASSERT_TRUE(bloc.state().listTotal && bloc.state().orders && !bloc.state().orders->empty());
    const std::int64_t total = *bloc.state().listTotal;
    const std::string id = bloc.state().orders->front()->id;
    OrderUpdate update;
    update.storeId = "s1";
    update.status = OrderStatus::cancelled;
    auto updating = bloc.run(orders_event::Update{id, update});
    ASSERT_TRUE(waitFor([&] { return bloc.state().status == FetchStatus::loaded; }));
    EXPECT_EQ(bloc.state().listTotal, total - 1);
    const ordered_json stored = server().item("orders", id);
    auto echo = bloc.run(orders_event::Realtime{Json(ordered_json{{"event", "updated"}, {"data", stored}})});
    EXPECT_EQ(bloc.state().listTotal, total - 1);
}

// The couriers' syncs run one at a time and their flag outlives a load that
// ends meanwhile; a status move tells its outcome without touching the list.
TEST_F(OrdersTest, CourierSyncsAndStatusMovesRunInTheHolder)
{
    int syncs = 0;
    OrdersBloc bloc(
        sdkOrdersBlocCalls(),
        [&](QPointer<QWidget>, Store, bool force) -> QCoro::Task<> {
            ++syncs;
            EXPECT_TRUE(force);
            co_await ClockDelay{&clock, milliseconds(1000)};  // a sync ends once the test clock moves
        },
        nullptr);
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    const Store store;
    auto syncing = bloc.run(orders_event::SyncCouriers{store, true, nullptr});
    EXPECT_TRUE(bloc.state().syncing);
    auto again = bloc.run(orders_event::SyncCouriers{store, true, nullptr});
    EXPECT_EQ(syncs, 1);
    ASSERT_TRUE(runLoad(bloc, {"s4", {}, 1, std::nullopt}));
    EXPECT_TRUE(bloc.state().syncing);
    advance(1000);
    ASSERT_TRUE(waitFor([&] { return !bloc.state().syncing; }));

    const OrdersState before = bloc.state();
    const OrderRef order = before.orders->front();
    QStringList told;
    QObject::connect(&bloc, &OrdersBloc::statusSet, &bloc, [&](const QString& wire) { told << "set " + wire; });
    QObject::connect(&bloc, &OrdersBloc::statusRefused, &bloc, [&](const Wording&) { told << QStringLiteral("refused"); });
    auto moving = bloc.run(orders_event::SetStatus{order, OrderStatus::completed});
    ASSERT_TRUE(waitFor([&] { return told.size() == 1; }));
    EXPECT_EQ(told.front(), "set completed");
    server().script("PUT", "/orders/" + order->id, Answer::json(500, {{"message", "down"}}), 1);
    auto refused = bloc.run(orders_event::SetStatus{order, OrderStatus::cancelled});
    ASSERT_TRUE(waitFor([&] { return told.size() == 2; }));
    EXPECT_EQ(told.back(), "refused");
    EXPECT_EQ(bloc.state(), before);
}

}  // namespace
}  // namespace selvo::ui::testing
