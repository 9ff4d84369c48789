#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"

#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>

namespace selvo::ui {

bool zimouEnabled(const Store& store) { return store.integrations.zimou && store.integrations.zimou->active; }

QCoro::Task<> showSendToZimouExpressDialog(QWidget* context, Order order, Store store)
{
    auto opening = openZimouSendPanel(context, std::move(order), std::move(store), {});
    co_await std::move(opening);
}

QCoro::Task<> openZimouSendPanel(QWidget* context, Order order, Store store, std::function<void()> sent)
{
    QPointer<QWidget> guard(context);
    if (!context)
        co_return;
    if (!zimouEnabled(store)) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().zimouExpressIsNotEnabledOr();
        });
        co_return;
    }
    if (zimouHeldBy(order)) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().thisOrderHasAlreadyBeenSent();
        });
        co_return;
    }
    std::vector<ZimouState> states;
    std::exception_ptr failure;
    try {
        states = co_await loadZimouStates(store.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(guard, [why = deliveryFailureWording(failure, QStringLiteral("\n"))](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().failedToLoadStates(why.in(t));
        });
        co_return;
    }
    const i18n::Translations& now = i18n::translationsOf(guard);
    const auto& noest = now.app().orders().dialogs().noest();
    const ZimouTexts texts{now.ordersView().dialogs().customer(), noest.orderFromStore()};
    const ZimouForm start = zimouInitialForm(order, texts);
    auto* form = new ZimouSendForm(order, store.id, start, std::move(states), !isCompact(guard), guard->window());
    QPointer<ZimouSendForm> formGuard(form);
    const Wording sendingText = [](const i18n::Translations& t) { return t.ordersView().dialogs().zimou().sending(); };
    const Wording sentText = [](const i18n::Translations& t) {
        return t.ordersView().dialogs().zimou().orderSentToZimouExpressSuccessfully();
    };
    FormDialog::Options o;
    o.fields = form;
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.validate = [formGuard] { return formGuard && formGuard->check(); };
    o.onSubmit = [formGuard, sendingText, sentText, sent]() -> QCoro::Task<std::any> {
        if (!formGuard)
            co_return std::any();
        showInfoSnackBar(formGuard, sendingText);
        const Order order = formGuard->order();
        const Json body = formGuard->body();
        const OutcomePlace told(formGuard);
        std::exception_ptr failure;
        try {
            co_await sendZimouParcel(order, body);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::optional<SendFailure> failed = failure ? std::optional(sortSendFailure(failure)) : std::nullopt;
        if (sent && (!failed || (failed->kind == SendFailureKind::handover && failed->created())))
            sent();
        // A panel gone or closing meanwhile leaves the outcome to its window.
        if (!failed) {
            told.showSuccess(sentText);
            co_return std::any(true);
        }
        const SendFailure& sorted = *failed;
        // Told as an error notice, and in the panel's card while it stands.
        Wording shown;
        const auto tell = [&](Wording text) {
            told.showError(text);
            shown = std::move(text);
        };
        switch (sorted.kind) {
        case SendFailureKind::fields:
            if (formGuard)
                formGuard->setServerErrors(*sorted.fields);
            tell(courierText(joinTexts(sorted.fields->allMessages(), "\n")));
            break;
        case SendFailureKind::http:
            if (sorted.message)
                tell(courierText(*sorted.message));
            else
                tell([](const i18n::Translations& t) {
                    return t.ordersView().dialogs().ecomanager().errorOccurredWhileSending();
                });
            break;
        case SendFailureKind::handover:
            if (sorted.created()) {
                // The parcel exists; only its mark on the order is missing.
                told.showWarning([sentText, note = sorted.handoverText](
                                     const i18n::Translations& t) { return sentText.in(t) + QLatin1Char('\n') + note.in(t); });
                co_return std::any(true);
            }
            tell(sorted.handoverText);
            break;
        default:
            qCWarning(courierSendLog).noquote() << "Error sending to Zimou:" << courierText(describeDeliveryError(failure));
            tell([why = courierText(sorted.message.value_or(""))](const i18n::Translations& t) {
                const auto& bulk = t.ordersView().dialogs().bulk();
                return why.isEmpty() ? bulk.unexpectedError() : bulk.error(QString()) + why;
            });
        }
        // Told above; a panel closing meanwhile has nothing more to say.
        if (!told.stands() || !formGuard)
            co_return std::any();
        throw SelvoValidationException({SelvoViolation{.message = shown.in(i18n::translationsOf(formGuard)).toStdString()}});
    };
    openCourierFormPanel(guard, std::move(o), QStringLiteral("zimou"));
}

}  // namespace selvo::ui
