#pragma once

#include "selvo/orders/order_status.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QColor>

namespace selvo::ui {

// The icon and colour of a payment or delivery status wherever one is listed:
// the orders list's filter chips and menus, the order form's pickers.
struct StatusLook {
    Glyph icon;
    QColor color;
};

[[nodiscard]] StatusLook lookOf(PaymentStatus status);
[[nodiscard]] StatusLook lookOf(DeliveryStatus status);

}  // namespace selvo::ui
