#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/parcel_create.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo {
struct Store;
}

namespace selvo::ui {

// The customer rows' labels of the Ecotrack forms (the edit dialog and the send panel).
[[nodiscard]] CourierAddressFields::Labels ecotrackAddressLabels(const QWidget* form);

// Reviews seven fields of one Ecotrack parcel beside the field errors of its
// last attempt; completes with the edited parcel, or nothing when cancelled.
// Sends nothing.
QCoro::Task<std::optional<ParcelCreate>> showEditEcotrackOrder(QWidget* context, Wording submitLabel,
                                                               ParcelCreate parcel,
                                                               std::optional<LaravelValidationError> fieldErrors,
                                                               Store store, Wording title);

}  // namespace selvo::ui
