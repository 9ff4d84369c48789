#pragma once

#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace selvo::ui {

// Adds the delivery part of one order's row menu (the entries between its
// second and third dividers). `context` parents the dialogs the entries open.
using RowDeliveryEntries = std::function<void(QMenu& menu, const OrderRef& order, QWidget* context)>;

// Fills the selection toolbar's delivery anchors for the selected orders.
struct BulkDeliveryMenus {
    std::function<void(QMenu& menu, const OrderRefs& selected, QWidget* context)> sendToDelivery;
    std::function<void(QMenu& menu, const OrderRefs& selected, QWidget* context)> printLabels;
};

// What the route's menus read from and do to the orders screen; each call
// reads the screen again when it runs and does nothing once it is gone.
struct OrdersListAccess {
    std::function<OrderRefs()> selected;
    std::function<std::optional<OrderRefs>()> visible;
    std::function<void()> clearSelection;
    std::function<void()> reload;  // page 1 with the current filters
    QString storeId;                // the screen's store
};

// The delivery menus the route gives the screen.
struct OrdersListMenus {
    BulkDeliveryMenus bulk;
    RowDeliveryEntries row;
};
using MakeOrdersListMenus = std::function<OrdersListMenus(const OrdersListAccess& access)>;

}  // namespace selvo::ui
