#pragma once

// Sending to Ecomanager through the platform: one order from its form, and the
// calls both Ecomanager dialogs share (through the hand-over guard: an order is
// sent only when the answer names it in `successes`; named nowhere, its outcome
// is unknown and it is not sent again on its own).

#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// One order; a failure entry throws CourierFieldRefusal with its cleaned keys.
QCoro::Task<> sendEcomanagerOrder(Order order, Json payload, std::string failedText);
// The given orders with their payloads (same positions) in one request.
QCoro::Task<BulkHandoverResult> sendEcomanagerOrders(std::string storeId, std::vector<Order> orders,
                                                     std::vector<Json> payloads);
// An error with its keys cleaned as the Ecomanager answers name them.
[[nodiscard]] LaravelValidationError cleanedEcomanagerError(const LaravelValidationError& error);

// The form of one order with Send; completes when the form has closed.
QCoro::Task<> showSendToEcomanagerDialog(QWidget* context, Order order, Store store);

}  // namespace selvo::ui
