#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/parcel_send_request.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Reviews one ZR Express request beside the field errors of its last attempt;
// completes with the edited request, or nothing when dismissed. Sends nothing.
// `cityCode` is the commune's 1-based number: a code n opens on the commune whose
// index is n − 1, and a commune picked by hand writes its index + 1.
QCoro::Task<std::optional<ParcelSendRequest>> showEditZrexpressOrder(QWidget* context, Wording submitLabel,
                                                                     ParcelSendRequest request,
                                                                     std::optional<LaravelValidationError> fieldErrors,
                                                                     Order order, Store store, Wording title,
                                                                     DeliveryCallsRef calls);

}  // namespace selvo::ui
