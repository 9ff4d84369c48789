#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include <exception>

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

QString deliveryStateText(const DeliveryStateError& error, const i18n::Translations& texts)
{
    if (const auto* held = dynamic_cast<const DeliveryAlreadySent*>(&error))
        return alreadySentText(*held, texts);
    const auto& d = texts.ordersView().deliveryServices();
    if (const auto* changed = dynamic_cast<const DeliveryOrderChanged*>(&error))
        return d.orderChangedMeanwhile(QString::fromStdString(changed->orderId()));
    if (dynamic_cast<const DeliveryLinkChanged*>(&error))
        return d.linkChangedMeanwhile();
    return QString::fromUtf8(error.what());
}

Wording deliveryStateWording(std::exception_ptr failure)
{
    return [failure](const i18n::Translations& texts) {
        try {
            std::rethrow_exception(failure);
        } catch (const DeliveryStateError& error) {
            return deliveryStateText(error, texts);
        } catch (...) {
            return QString();
        }
    };
}

}  // namespace selvo::ui
