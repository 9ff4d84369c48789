#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

namespace selvo::ui {

QString alreadySentText(const DeliveryAlreadySent& held, const i18n::Translations& texts)
{
    const auto& d = texts.ordersView().deliveryServices();
    const QString order = QString::fromStdString(held.orderId());
    const QString courier = QString::fromStdString(held.courier());
    return held.tracking() ? d.orderAlreadySentToTracking(order, courier, QString::fromStdString(*held.tracking()))
                           : d.orderAlreadySentTo(order, courier);
}

Wording alreadySentWording(const DeliveryAlreadySent& held)
{
    return [held](const i18n::Translations& texts) { return alreadySentText(held, texts); };
}

}  // namespace selvo::ui
