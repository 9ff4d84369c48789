#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui {

// The Noest parcel form of one order, sent straight to Noest with the store's
// credentials; completes once the panel is open (at once when the store has no
// Noest account).
QCoro::Task<> showSendToNoestDialog(QWidget* context, Order order, Store store);

// The Noest API base the dialog's client uses; empty: the build setting. Tests
// point it at the stand-in server.
QString& noestDialogBaseUrl();

}  // namespace selvo::ui
