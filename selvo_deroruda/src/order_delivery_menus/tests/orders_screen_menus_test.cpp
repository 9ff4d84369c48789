// The delivery menus on the orders screen's selection toolbar.
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus.h"
#include "selvo_deroruda/src/order_delivery_menus/known_couriers.h"
#include "selvo_deroruda/src/orders_list/tests/orders_view_fixture.h"
#include "selvo_deroruda/src/orders_list/toolbar/orders_toolbar.h"

namespace selvo::ui::testing {

TEST_F(OrdersViewTest, SelectionToolbarOpensTheDeliveryMenus)
{
    OrdersView* view = openOrders(1280, 800);
    installCourierRegistry(*RootScope::of(view));
    view->setBulkDeliveryMenus(makeBulkDeliveryMenus(deliveryMenusEnvFor(view)));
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

}  // namespace selvo::ui::testing
