#pragma once

#include "selvo_deroruda/src/orders/order_list_filters.h"

#include <functional>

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

}  // namespace selvo::ui
