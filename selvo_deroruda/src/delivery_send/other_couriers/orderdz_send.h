#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// The last look at an order before OrderDZ receives it by its ids; completes once
// the panel is open, or at once when the store or the order refuses it.
QCoro::Task<> showSendToOrderdzDialog(QWidget* context, Order order, Store store);

// Whether the order's `orderdz` mark says it was sent (a mark that is no object is not).
[[nodiscard]] bool orderdzSent(const Order& order);

}  // namespace selvo::ui
