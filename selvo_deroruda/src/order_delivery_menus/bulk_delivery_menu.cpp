// "Send to Delivery" and "Print Labels" of the selection toolbar, from the registered couriers.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/src/orders_list/orders_view.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QMenu>

namespace selvo::ui {

using namespace delivery_menus;

DeliveryMenusEnv deliveryMenusEnvFor(OrdersView* view, DeliveryPlatform platform)
{
    const QPointer<OrdersView> guard(view);
    DeliveryMenusEnv env;
    env.selected = [guard] { return guard ? guard->selectedOrders() : OrderRefs{}; };
    env.visible = [guard] { return guard ? guard->visibleOrders() : std::nullopt; };
    env.clearSelection = [guard] {
        if (guard)
            guard->clearSelection();
    };
    env.reload = [guard] {
        if (guard)
            guard->loadWithCurrentFilters(1);
    };
    env.platform = std::move(platform);
    return env;
}

BulkDeliveryMenus makeBulkDeliveryMenus(DeliveryMenusEnv env)
{
    auto host = std::make_shared<MenusHost>(std::move(env));
    BulkDeliveryMenus menus;
    menus.sendToDelivery = [host](QMenu& menu, const OrderRefs&, QWidget* context) {
        host->setContext(context);
        if (const std::optional<Store> store = currentStore(context))
            addEntries(menu, context, host, selectionEntries(context, registeredCouriers(context), *store));
    };
    menus.printLabels = [host](QMenu& menu, const OrderRefs&, QWidget* context) {
        host->setContext(context);
        const auto entries = labelEntries(context, registeredCouriers(context), host->selected(), host->visible(),
                                          currentStore(context));
        if (!entries)
            showInfoSnackBar(context, menuTexts(context).ordersView().labels().noOrdersLinkedToDeliveryService());
        else
            addEntries(menu, context, host, *entries);
    };
    return menus;
}

}  // namespace selvo::ui
