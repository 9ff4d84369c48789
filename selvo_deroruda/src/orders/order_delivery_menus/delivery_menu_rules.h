#pragma once

// The decisions behind the orders list's delivery menus, free of widgets:
// which couriers' entries a row, the selection's sends and its labels show,
// in the couriers' places.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui::delivery_menus {

// The couriers with a place in a menu (`place` above 0), by place; equal
// places keep the registry's order.
[[nodiscard]] std::vector<const CourierDescriptor*> couriersByPlace(const std::vector<CourierDescriptor>& couriers,
                                                                    int CourierMenus::*place);

// The delivery part of one order's row menu: the couriers' sends while the
// order carries no delivery data and no courier's follow-up, else the
// follow-ups. `store` is the current store, when there is one; texts are read
// from `context`.
[[nodiscard]] std::vector<CourierMenuEntry> rowEntries(const QWidget* context,
                                                       const std::vector<CourierDescriptor>& couriers,
                                                       const Order& order, const Store* store);
// The entries of "Send to Delivery" for the store's couriers; a courier's cancel
// of links only while a selected order is linked to it.
[[nodiscard]] std::vector<CourierMenuEntry> selectionEntries(const QWidget* context,
                                                             const std::vector<CourierDescriptor>& couriers,
                                                             const Store& store, const OrderRefs& selected,
                                                             const std::optional<OrderRefs>& visible);
// The entries of "Print Labels"; none when no selected order is linked to a
// courier that prints labels of several.
[[nodiscard]] std::optional<std::vector<CourierMenuEntry>>
labelEntries(const QWidget* context, const std::vector<CourierDescriptor>& couriers, const OrderRefs& selected,
             const std::optional<OrderRefs>& visible, const std::optional<Store>& store);

}  // namespace selvo::ui::delivery_menus
