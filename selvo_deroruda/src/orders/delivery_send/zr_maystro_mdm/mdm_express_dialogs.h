#pragma once

// The MDM Express sends: one order through the generic parcel form, and a
// confirmed batch of the selected orders.

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <functional>
#include <vector>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Opens the generic parcel form with MDM Express bindings; a commune without an
// MDM city id is refused before anything is sent. Completes once the form is open.
QCoro::Task<> showSendToMdmExpressDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

// Asks for confirmation, then sends every order without an MDM tracking in one
// batch under a loading dialog (closed once, by its own route) and reports the
// counts in a snack bar; `afterSend` runs when at least one parcel was created.
QCoro::Task<> showBulkSendToMdmExpressDialog(QWidget* context, std::function<void()> afterSend,
                                             std::vector<Order> orders, Store store, DeliveryCallsRef calls);

}  // namespace selvo::ui
