#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/yalidine/yalidine_order_create_request.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// The Yalidine edit form of one request: shows the courier's field errors of the
// last attempt, loads the chosen wilaya's communes after its first frame, and
// completes with the corrected request, or nothing when closed. Sends nothing.
// Its title and submit follow a language change when given from the texts.
QCoro::Task<std::optional<YalidineOrderCreateRequest>> showEditYalidineOrder(
    QWidget* context, Glyph submitIcon, Wording submitLabel, YalidineOrderCreateRequest request,
    std::optional<LaravelValidationError> errors, Order order, Store store, Wording title, DeliveryCallsRef calls);

}  // namespace selvo::ui
