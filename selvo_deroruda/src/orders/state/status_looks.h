#pragma once

#include "selvo/orders/order_status.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QColor>
#include <QString>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The icon and colour of a payment or delivery status wherever one is listed:
// the orders list's filter chips and menus, the order form's pickers.
struct StatusLook {
    Glyph icon;
    QColor color;
};

[[nodiscard]] StatusLook lookOf(PaymentStatus status);
[[nodiscard]] StatusLook lookOf(DeliveryStatus status);

// A payment or delivery status as the merchant reads it.
[[nodiscard]] QString statusText(const i18n::Translations& t, PaymentStatus status);
[[nodiscard]] QString statusText(const i18n::Translations& t, DeliveryStatus status);

}  // namespace selvo::ui
