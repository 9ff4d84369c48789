#pragma once

// The send of one order to Ecomanager from its form (the calls through the
// platform are the SDK's, `selvo/delivery/ecomanager/ecomanager_service.h`).

#include "selvo/delivery/ecomanager/ecomanager_service.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui {

// The form of one order with Send; completes when the form has closed.
QCoro::Task<> showSendToEcomanagerDialog(QWidget* context, Order order, Store store);

}  // namespace selvo::ui
