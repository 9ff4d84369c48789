#pragma once

// The orders list's delivery menus: "Send to Delivery" and "Print Labels" of the
// selection toolbar, and the delivery part of each row's menu.

#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_platform.h"
#include "selvo_deroruda/src/orders/orders_list/order_menu_slots.h"

#include <optional>

namespace selvo::ui {

// What the menus read from and do to the orders screen. Each action reads the
// selection again when it runs.
struct DeliveryMenusEnv {
    std::function<OrderRefs()> selected;
    std::function<std::optional<OrderRefs>()> visible;
    std::function<void()> clearSelection;
    std::function<void()> reload;  // page 1 with the current filters
    DeliveryPlatform platform;
    // The screen's store: the entries are its couriers', and none while the
    // stores holder has another store current (a switch on its way).
    QString storeId;
};

// The environment of the orders screen that `access` reads.
[[nodiscard]] DeliveryMenusEnv deliveryMenusEnvFor(const OrdersListAccess& access, DeliveryPlatform platform = {});

[[nodiscard]] BulkDeliveryMenus makeBulkDeliveryMenus(DeliveryMenusEnv env);
[[nodiscard]] RowDeliveryEntries makeRowDeliveryEntries(DeliveryMenusEnv env);

}  // namespace selvo::ui
