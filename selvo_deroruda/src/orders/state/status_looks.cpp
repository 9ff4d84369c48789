#include "selvo_deroruda/src/orders/state/status_looks.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"

namespace selvo::ui {

StatusLook lookOf(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::unpaid: return {icons::rounded("money_off"), QColor(0xF44336)};
    case PaymentStatus::paid: return {icons::rounded("attach_money"), QColor(0x4CAF50)};
    case PaymentStatus::received: return {icons::rounded("account_balance_wallet"), QColor(0x2196F3)};
    }
    return {};
}

StatusLook lookOf(DeliveryStatus status)
{
    switch (status) {
    case DeliveryStatus::pending: return {icons::rounded("schedule"), QColor(0xFF9800)};
    case DeliveryStatus::delivering: return {icons::rounded("local_shipping"), QColor(0x2196F3)};
    case DeliveryStatus::delivered: return {icons::rounded("check_circle"), QColor(0x4CAF50)};
    case DeliveryStatus::returned: return {icons::rounded("undo"), QColor(0xF44336)};
    }
    return {};
}

QString statusText(const i18n::Translations& t, PaymentStatus status)
{
    const auto& s = t.app().orders().paymentStatuses();
    switch (status) {
    case PaymentStatus::unpaid: return s.unpaid();
    case PaymentStatus::paid: return s.paid();
    case PaymentStatus::received: return s.received();
    }
    return {};
}

QString statusText(const i18n::Translations& t, DeliveryStatus status)
{
    const auto& s = t.app().orders().deliveryStatuses();
    switch (status) {
    case DeliveryStatus::pending: return s.pending();
    case DeliveryStatus::delivering: return s.delivering();
    case DeliveryStatus::delivered: return s.delivered();
    case DeliveryStatus::returned: return s.returned();
    }
    return {};
}

}  // namespace selvo::ui
