#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// Prepares the order's Yalidine request and opens it for review in a side panel
// (a bottom sheet on narrow windows); Save sends it. Completes once the panel is
// open, or at once when the request cannot be prepared (an error snack bar says why).
QCoro::Task<> showSendToYalidineDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

}  // namespace selvo::ui
