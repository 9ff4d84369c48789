#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo::ui {

// Checks the selection and the store's Yalidine connection, prepares one request
// per order (five at a time) and opens the bulk dialog; completes when it closes.
QCoro::Task<> showBulkSendToYalidineDialog(QWidget* context, std::vector<Order> orders, Store store,
                                          DeliveryCallsRef calls);

}  // namespace selvo::ui
