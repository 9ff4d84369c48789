#pragma once

#include "selvo/delivery/orderdz/orderdz_service.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// The last look at an order before OrderDZ receives it by its ids; completes once
// the panel is open, or at once when the store or the order refuses it.
QCoro::Task<> showSendToOrderdzDialog(QWidget* context, Order order, Store store);

}  // namespace selvo::ui
