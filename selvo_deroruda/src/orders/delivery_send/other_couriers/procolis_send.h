#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// Sends the order to Procolis at once, without a form, and reports the outcome in
// a snack bar on `context`. Never fails.
QCoro::Task<> showSendToProcolisDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

}  // namespace selvo::ui
