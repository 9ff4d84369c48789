#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"

#include "selvo/core/validation_exception.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

const i18n::TranslationsOrdersViewDialogsEcomanagerAr& ecomanagerSendTexts(const i18n::Translations& t)
{
    return t.ordersView().dialogs().ecomanager();
}

}  // namespace

QCoro::Task<> showSendToEcomanagerDialog(QWidget* context, Order order, Store store)
{
    if (!context)
        co_return;
    Q_UNUSED(store);
    QPointer<QWidget> screen(context);
    const i18n::Translations& tr = i18n::translationsOf(context);
    const auto& e = tr.ordersView().dialogs().ecomanager();
    const QString failedText = e.failedToSendOrder();
    const Order held = order;
    EcomanagerFormOptions options;
    options.title = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecomanager().sendToEcomanager(); };
    options.submitLabel = [](const i18n::Translations& t) { return t.ordersView().send(); };
    options.submitIcon = courierSendIcon();
    options.payload = buildDefaultEcomanagerPayload(order);
    options.onSubmit = [screen, held, failedText](EcomanagerOrder edited, EcomanagerSyncError sync) -> QCoro::Task<bool> {
        const Order target = held;
        const Json payload = edited.toPayload();
        const EcomanagerSyncError syncError = sync;
        const QString failed = failedText;
        // The list may go while the send is on its way: its outcome is told over the window then.
        const OutcomePlace where(screen);
        std::exception_ptr failure;
        try {
            co_await sendEcomanagerOrder(target, payload, failed.toStdString());
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            syncError(std::nullopt);
            where.showSuccess([](const i18n::Translations& t) { return ecomanagerSendTexts(t).orderSentToEcomanagerSuccessfully2(); });
            co_return true;
        }
        const SendFailure sorted = sortSendFailure(failure);
        Wording snack;
        switch (sorted.kind) {
        case SendFailureKind::fields: {
            const LaravelValidationError error = cleanedEcomanagerError(*sorted.fields);
            syncError(error);
            snack = courierText(error.message());
            break;
        }
        case SendFailureKind::validation: {
            // A refused record: each named field's last message, the first message as the title.
            std::vector<SelvoViolation> violations;
            try {
                std::rethrow_exception(failure);
            } catch (const SelvoValidationException& v) {
                const LaravelValidationError error = cleanedEcomanagerError(laravelErrorOfValidation(v));
                syncError(LaravelValidationError(v.errors().empty() ? failed.toStdString() : error.message(), error.errors()));
                if (v.errors().empty())
                    snack = [](const i18n::Translations& t) { return ecomanagerSendTexts(t).failedToSendOrder(); };
                else
                    snack = courierText(error.message());
            }
            break;
        }
        case SendFailureKind::http:
            snack = [message = sorted.message](const i18n::Translations& t) {
                return ecomanagerSendTexts(t).sendError(QString())
                       + (message ? courierText(*message) : t.ordersView().dialogs().unknownError());
            };
            break;
        case SendFailureKind::handover:
            snack = sorted.handoverText;
            break;
        case SendFailureKind::other:
            qCWarning(courierSendLog).noquote() << "Ecomanager send of order" << courierText(target.id) << "failed:"
                                                << courierText(describeDeliveryError(failure));
            snack = [message = courierText(sorted.message.value_or(""))](const i18n::Translations& t) {
                return message.isEmpty() ? ecomanagerSendTexts(t).failedToSendOrder()
                                         : ecomanagerSendTexts(t).failedToSendOrder2(QString()) + message;
            };
            break;
        }
        where.showError(snack);
        co_return false;
    };
    co_await showEditEcomanagerOrder(context, std::move(order), std::move(options));
}

}  // namespace selvo::ui
