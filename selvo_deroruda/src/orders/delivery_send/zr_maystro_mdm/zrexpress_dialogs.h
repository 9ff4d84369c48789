#pragma once

// The entries of the ZR Express sends: the bulk dialog over the selected orders
// and the single send through the generic parcel form.

#include "selvo/delivery/parcel_send_request.h"

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Refuses an empty selection and a store whose ZR Express integration is absent
// or inactive in a snack bar; otherwise completes when the dialog closes.
QCoro::Task<> showBulkSendToZrexpressDialog(QWidget* context, std::vector<Order> orders, Store store,
                                           DeliveryCallsRef calls);

// Opens the generic parcel form with ZR Express bindings; completes once it is open.
QCoro::Task<> showSendToZrexpressDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

// The request of the generic form as ZR Express reads it: a two-digit wilaya
// code and the commune's 1-based number (the form carries its 0-based index).
[[nodiscard]] ParcelSendRequest zrexpressRequestFromForm(ParcelSendRequest request);

}  // namespace selvo::ui
