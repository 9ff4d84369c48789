#pragma once

// The Ecomanager order form: filled from a payload and the order, the server's
// field errors under their fields, an `EcomanagerOrder` on confirmation.

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

// Makes `error` the form's current server error (none clears it) and redraws it;
// does nothing once the form has closed.
using EcomanagerSyncError = std::function<void(std::optional<LaravelValidationError>)>;
// Answers true when the order was accepted (the form closes with it), false to keep
// the form open; it tells a refusal itself, the form adds its alert card while it stands.
using EcomanagerOnSubmit = std::function<QCoro::Task<bool>(EcomanagerOrder, EcomanagerSyncError)>;

struct EcomanagerFormOptions final {
    Wording title;
    Wording submitLabel;
    Glyph submitIcon;  // empty: the save mark
    Json payload;
    std::optional<LaravelValidationError> error;
    EcomanagerOnSubmit onSubmit;  // absent: the record is returned at once
};

// Completes with the record once confirmed, with nothing when closed otherwise.
QCoro::Task<std::optional<EcomanagerOrder>> showEditEcomanagerOrder(QWidget* context, Order order,
                                                                    EcomanagerFormOptions options);

}  // namespace selvo::ui
