#pragma once

// The orders list of a store, at /stores/<storeId>/orders.

#include "selvo_deroruda/src/orders/orders_list/order_menu_slots.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include <QString>

class QObject;
class QWidget;

namespace selvo::ui {

class OrdersBloc;

// The holder of one orders screen: the SDK's calls and the registered
// couriers' syncs. Made by the route, handed to `createOrdersView`.
[[nodiscard]] OrdersBloc* makeOrdersBloc(QObject* parent = nullptr);

// The screen over `bloc` (it takes the holder, which dies with it); `menus`
// gives its delivery menus (none: no delivery part).
[[nodiscard]] QWidget* createOrdersView(const QString& storeId, orders_list::RoutePresets presets, OrdersBloc* bloc,
                                        MakeOrdersListMenus menus, QWidget* parent);

}  // namespace selvo::ui
