// The delivery part of an order row's menu, from the registered couriers.
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus_parts.h"

#include <QMenu>

namespace selvo::ui {

using namespace delivery_menus;

RowDeliveryEntries makeRowDeliveryEntries(DeliveryMenusEnv env)
{
    auto host = std::make_shared<MenusHost>(std::move(env));
    return [host](QMenu& menu, const OrderRef& order, QWidget* context) {
        if (!order)
            return;
        host->setContext(context);
        const std::optional<Store> store = host->store();
        addEntries(menu, context, host, rowEntries(context, registeredCouriers(context), *order, store ? &*store : nullptr));
    };
}

}  // namespace selvo::ui
