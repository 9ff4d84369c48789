#include "selvo_deroruda/src/orders/delivery_send/other_couriers/procolis_send.h"

#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/procolis/procolis_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QWidget>

namespace selvo::ui {

QCoro::Task<> showSendToProcolisDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    if (!context)
        co_return;
    const auto procolis = [](const i18n::Translations& t) -> const auto& { return t.app().orders().dialogs().procolis(); };
    const CourierFailureTexts texts{sectionText(procolis, &i18n::TranslationsAppOrdersDialogsProcolisAr::error),
                                    sectionText(procolis, &i18n::TranslationsAppOrdersDialogsProcolisAr::unknownError),
                                    sectionText(procolis, &i18n::TranslationsAppOrdersDialogsProcolisAr::orderSentToProcolisSuccessfully)};
    if (!store.integrations.procolis) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.app().orders().dialogs().procolis().storeIsNotConnectedToProcolis();
        });
        co_return;
    }
    const std::string orderId = order.id;
    // The list may go while the send is on its way: its outcome is told over the window then.
    const OutcomePlace told(context);
    std::exception_ptr failure;
    try {
        ProcolisDeliveryService service(*store.integrations.procolis, calls->client);
        const auto tracking = co_await service.send(std::move(order));
        qCInfo(courierSendLog).noquote() << "Procolis parcel for order" << courierText(orderId)
                                         << (tracking ? "created with a tracking number" : "created without tracking number");
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        told.showSuccess(texts.sent);
        co_return;
    }
    const SendFailure sorted = sortSendFailure(failure);
    if (sorted.kind == SendFailureKind::other)
        qCWarning(courierSendLog).noquote() << "Unexpected error:" << courierText(describeDeliveryError(failure));
    reportCourierFailure(told, sorted, texts);
}

}  // namespace selvo::ui
