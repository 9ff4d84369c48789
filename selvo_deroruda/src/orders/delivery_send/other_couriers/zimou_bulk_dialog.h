#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo::ui {

// The selected orders not yet with Zimou Express in one dialog (Pending and Sent
// tabs); completes when it closes, or at once when it refuses to open.
QCoro::Task<> showBulkSendToZimouExpressDialog(QWidget* context, std::vector<Order> orders, Store store);

}  // namespace selvo::ui
