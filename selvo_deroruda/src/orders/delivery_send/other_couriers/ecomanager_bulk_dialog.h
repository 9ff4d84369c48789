#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo::ui {

// Several orders to Ecomanager in one batch, row by row results, edits and
// resends; completes when the dialog has closed.
QCoro::Task<> showBulkSendToEcomanagerDialog(QWidget* context, std::vector<Order> orders, Store store);

}  // namespace selvo::ui
