#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo::ui {

// Checks the selection and the store's Yalidine connection, prepares one request
// per order (five at a time) and opens the bulk dialog; completes when it closes.
QCoro::Task<> showBulkSendToYalidineDialog(QWidget* context, std::vector<Order> orders, Store store);

}  // namespace selvo::ui
