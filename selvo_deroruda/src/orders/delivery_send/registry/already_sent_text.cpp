#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"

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
    if (const auto* unlinked = dynamic_cast<const DeliveryNotLinked*>(&error))
        return d.orderHasNoParcelAt(QString::fromStdString(unlinked->courier()));
    return kitTexts(texts).somethingWentWrong;  // the program's own check: its line is for the log
}

Wording deliveryStateWording(std::exception_ptr failure)
{
    return [failure](const i18n::Translations& texts) {
        try {
            std::rethrow_exception(failure);
        } catch (const DeliveryStateError& error) {
            return deliveryStateText(error, texts);
        } catch (const HandoverException& e) {
            const auto& p = texts.app().orders().dialogs().parcelSend();
            switch (e.outcome()) {
            case HandoverOutcome::sentNotRecorded:
                return p.createdNotRecorded(QString::fromStdString(e.tracking().value_or("")));
            case HandoverOutcome::inProgress:
                return p.beingSentNow();
            default:
                return p.outcomeUnknown();
            }
        } catch (...) {
            return QString();
        }
    };
}

}  // namespace selvo::ui
