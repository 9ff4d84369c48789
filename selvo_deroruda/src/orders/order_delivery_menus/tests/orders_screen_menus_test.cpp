// The delivery menus on the orders screen's selection toolbar.
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/orders/orders_list/tests/orders_view_fixture.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"

namespace selvo::ui::testing {

TEST_F(OrdersViewTest, SelectionToolbarOpensTheDeliveryMenus)
{
    OrdersView* view = openOrders(1280, 800);
    installCourierRegistry(*RootScope::of(view));
    view->setBulkDeliveryMenus(makeBulkDeliveryMenus(deliveryMenusEnvFor(view->listAccess())));
    const OrderRefs held = view->bloc().state().orders.value_or(OrderRefs{});
    ASSERT_FALSE(held.empty());
    const auto unsent = std::find_if(held.begin(), held.end(), [](const OrderRef& o) { return o->metadata["delivery"].isNull(); });
    ASSERT_NE(unsent, held.end());
    view->handleSelection(*unsent);
    settle();
    OrdersToolbar* toolbar = view->toolbar();
    ASSERT_TRUE(toolbar->showsSelection());

    click(toolbar->sendToDeliveryButton());
    QMenu* send = toolbar->sendToDeliveryMenu();
    EXPECT_TRUE(send->isVisible());
    QStringList entries;
    for (QAction* a : send->actions())
        entries << a->text();
    EXPECT_TRUE(entries.contains("Send to Noest")) << entries.join(", ").toStdString();
    click(toolbar->sendToDeliveryButton());  // a second press closes it
    EXPECT_FALSE(send->isVisible());

    // Nothing printable in the selection: a notice and no menu.
    click(toolbar->printLabelsButton());
    EXPECT_FALSE(toolbar->printLabelsMenu()->isVisible());
    EXPECT_EQ(snackText(), "No orders linked to delivery service for printing");

    // "Send to Noest" opens the send panel for the order and clears the selection.
    click(toolbar->sendToDeliveryButton());
    QAction* noest = nullptr;
    for (QAction* a : send->actions())
        if (a->objectName() == "sendToNoest")
            noest = a;
    ASSERT_NE(noest, nullptr);
    noest->trigger();
    advance(400);
    EXPECT_TRUE(view->selectedIds().empty());
    EXPECT_NE(topRoute(), nullptr);
}

// "Sync orders" runs the couriers' syncs: Ecotrack's reads the store's orders
// there and hands their states on, whether or not the store syncs on opening;
// without its asking, the sync of an opening reads nothing.
TEST_F(OrdersViewTest, SyncOrdersRunsTheCouriersSyncs)
{
    ordered_json store = server().find("stores", "s1").value();
    store["integrations"]["ecotrack"] = {{"baseUrl", "https://eco.example"},
                                         {"token", "e-token"},
                                         {"active", true},
                                         {"metadata", {{"autoSync", false}}}};
    store = server().put("stores", store);
    server().script("GET", "/stores/s1/integrations/ecotrack/orders",
                    Answer{.status = 200, .body = R"({"data":[{"reference":"o1","status":"livré"}],"last_page":1})"});
    server().script("POST", "/actions/syncEcotrackOrders", Answer{.status = 200, .body = "{}"});
    OrdersView* view = openOrders(1280, 800);
    installCourierRegistry(*RootScope::of(view));
    const auto reads = [&] { return server().requests("GET", "/stores/s1/integrations/ecotrack/orders"); };
    const auto handed = [&] { return server().requests("POST", "/actions/syncEcotrackOrders"); };

    view->syncOrders(false);
    settle();
    EXPECT_TRUE(reads().empty());

    QAction* sync = view->toolbar()->findChild<QAction*>(QStringLiteral("syncOrders"));
    ASSERT_NE(sync, nullptr);
    sync->trigger();
    EXPECT_TRUE(view->isSyncing());
    ASSERT_TRUE(waitFor([&] { return !handed().empty(); }));
    ASSERT_EQ(reads().size(), 1u);
    EXPECT_EQ(reads()[0].queryValues("api_token"), std::vector<std::string>{"e-token"});
    EXPECT_EQ(handed()[0].json()["data"], (ordered_json{{"o1", "livre"}}));
    EXPECT_TRUE(waitFor([&] { return snackText() == "Orders synced with Ecotrack successfully"; }));
    EXPECT_TRUE(waitFor([&] { return !view->isSyncing(); }));

    // A store that syncs on opening reads again without the button.
    store["integrations"]["ecotrack"]["metadata"]["autoSync"] = true;
    stores->add(reraviri_stores_event::Set{parseModel<Store>(store.dump())});
    settle();
    view->syncOrders(false);
    EXPECT_TRUE(waitFor([&] { return reads().size() == 2; }));
}

}  // namespace selvo::ui::testing
