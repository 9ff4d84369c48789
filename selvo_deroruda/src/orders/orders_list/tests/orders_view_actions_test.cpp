// The screen's actions seams: the selection keeps the order of picking, the
// row "more" button opens the row menu with the courier entries set on the
// screen, and the selection toolbar's "More" holds the bulk actions.
#include "selvo_deroruda/src/orders/orders_list/tests/orders_view_fixture.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"

namespace selvo::ui::testing {
namespace {

TEST_F(OrdersViewTest, ActionsWalkTheSelectionInPickingOrderFromTheRowAndToolbarMenus)
{
    seedOrders({orderJson("o3570", "pending", 10), orderJson("o3571", "pending", 20), orderJson("o3572", "pending", 30)});
    OrdersView* view = openOrders(1280, 800);
    const auto byId = [&](const std::string& id) {
        for (const OrderRef& o : *view->bloc().state().orders)
            if (o->id == id)
                return o;
        return OrderRef();
    };
    for (const char* id : {"o3572", "o3570", "o3571"})
        view->handleSelection(byId(id));
    view->handleSelection(byId("o3570"));
    view->handleSelection(byId("o3570"));  // unticked and ticked again: now last
    std::vector<std::string> order;
    for (const OrderRef& o : view->actionsHost().selectedOrders())
        order.push_back(o->id);
    EXPECT_EQ(order, (std::vector<std::string>{"o3572", "o3571", "o3570"}));
    EXPECT_EQ(view->actionsHost().storeId, QStringLiteral("s1"));  // the actions take only this store

    emit view->toolbar()->bulkMenu()->aboutToShow();
    QStringList bulk;
    for (QAction* a : view->toolbar()->bulkMenu()->actions())
        bulk << a->objectName();
    EXPECT_TRUE(bulk.contains(QStringLiteral("deleteSelected"))) << bulk.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(bulk.contains(QStringLiteral("dispatch")));

    std::vector<std::string> asked;
    view->setRowDeliveryEntries([&](QMenu& menu, const OrderRef& o, QWidget*) {
        asked.push_back(o->id);
        menu.addAction(QStringLiteral("Courier"))->setObjectName(QStringLiteral("courierEntry"));
    });
    const auto card = view->rows()->partRect("o3571", OrderCardTarget::card);
    ASSERT_TRUE(card);
    QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, QPoint(card->right() - 20, card->top() + 24));
    settle();
    auto* menu = view->findChild<QMenu*>(QStringLiteral("rowActionsMenu"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(asked, std::vector<std::string>{"o3571"});
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("courierEntry")));
    menu->close();
}

}  // namespace
}  // namespace selvo::ui::testing
