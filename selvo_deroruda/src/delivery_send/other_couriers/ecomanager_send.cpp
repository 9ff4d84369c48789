#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_send.h"

#include "selvo/core/validation_exception.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_form.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_send_errors.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

std::optional<std::string> ecomanagerHeldBy(const Order& order)
{
    const Json mark = order.metadata["ecomanager"];
    if (mark.isObject() && mark["status"].isString() && mark["status"]->get<std::string>() == "sent")
        return std::string("sent");
    return std::nullopt;
}

std::string ecomanagerAlreadySent(const Order& order, const std::string&)
{
    return "Order " + order.id + " is already sent to Ecomanager";
}

QCoro::Task<EcomanagerResults> postEcomanager(std::string storeId, Json body, std::chrono::milliseconds timeout)
{
    const QString path = delivery_detail::courierPath(storeId, "ecomanager", "send");
    const Json answer = co_await delivery_detail::postCourierJson(sv.client, path, body, timeout);
    co_return readEcomanagerResults(answer);
}

}  // namespace

LaravelValidationError cleanedEcomanagerError(const LaravelValidationError& error)
{
    OrderedJson raw = OrderedJson::object();
    for (const auto& [key, messages] : error.errors())
        raw[key] = messages;
    return LaravelValidationError(error.message(), mapEcomanagerValidationErrors(Json(std::move(raw))));
}

QCoro::Task<> sendEcomanagerOrder(Order order, Json payload, std::string failedText)
{
    SingleHandover steps;
    steps.courier = "ecomanager";
    steps.order = std::move(order);
    steps.heldBy = ecomanagerHeldBy;
    steps.alreadySentMessage = ecomanagerAlreadySent;
    steps.post = [payload, failedText](const Order& fresh) -> QCoro::Task<Json> {
        const Json body = ecomanagerRequest({{fresh.id, payload}});
        const EcomanagerResults results = co_await postEcomanager(fresh.storeId, body, deliveryTimeouts().single);
        if (!results.failures.empty())
            throw CourierFieldRefusal(ecomanagerFailureError(results.failures.front(), failedText));
        for (const auto& entry : results.successes)
            if (ecomanagerEntryId(entry) == fresh.id)
                co_return entry;
        // Named nowhere: the order may or may not be at Ecomanager.
        throw DeliveryError("Ecomanager answer does not name the order");
    };
    steps.parcelIdOf = [](const Json&) { return std::optional<std::string>(""); };
    steps.record = [](const Order&, const Json&) -> QCoro::Task<> { co_return; };
    co_await handoverGuard().handOver(std::move(steps));
}

QCoro::Task<BulkHandoverResult> sendEcomanagerOrders(std::string storeId, std::vector<Order> orders,
                                                     std::vector<Json> payloads)
{
    BulkHandover steps;
    steps.courier = "ecomanager";
    steps.orders = std::move(orders);
    steps.heldBy = ecomanagerHeldBy;
    steps.skippedRow = [](const Order& fresh, const std::string& held) {
        return Json(OrderedJson{{"reference", fresh.id}, {"message", ecomanagerAlreadySent(fresh, held)}});
    };
    steps.post = [storeId, payloads = std::move(payloads)](const std::vector<std::size_t>& positions,
                                                           const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
        std::vector<std::pair<std::string, Json>> entries;
        for (const auto at : positions)
            entries.emplace_back(fresh[at].id, payloads[at]);
        const EcomanagerResults results =
            co_await postEcomanager(storeId, ecomanagerRequest(entries), deliveryTimeouts().bulk(positions.size()));
        co_return BulkAnswer{results.successes, results.failures, {}};
    };
    steps.referenceOf = ecomanagerEntryId;
    steps.parcelIdOf = [](const Json&) { return std::optional<std::string>(""); };
    steps.record = [](const Order&, const Json&) -> QCoro::Task<> { co_return; };
    co_return co_await handoverGuard().handOverMany(std::move(steps));
}

QCoro::Task<> showSendToEcomanagerDialog(QWidget* context, Order order, Store store)
{
    if (!context)
        co_return;
    Q_UNUSED(store);
    QPointer<QWidget> screen(context);
    const i18n::Translations& tr = i18n::translationsOf(context);
    const auto& e = tr.ordersView().dialogs().ecomanager();
    const QString failedText = e.failedToSendOrder();
    const QString sentText = e.orderSentToEcomanagerSuccessfully2();
    const QString sendErrorPrefix = e.sendError(QString());
    const QString otherPrefix = e.failedToSendOrder2(QString());
    const QString unknown = tr.ordersView().dialogs().unknownError();
    const Order held = order;
    EcomanagerFormOptions options;
    options.title = e.sendToEcomanager();
    options.submitLabel = tr.ordersView().send();
    options.payload = buildDefaultEcomanagerPayload(order);
    options.onSubmit = [screen, held, failedText, sentText, sendErrorPrefix, otherPrefix, unknown](
                           EcomanagerOrder edited, EcomanagerSyncError sync) -> QCoro::Task<bool> {
        const Order target = held;
        const Json payload = edited.toPayload();
        const EcomanagerSyncError syncError = sync;
        const QString failed = failedText, sent = sentText, sendPrefix = sendErrorPrefix, other = otherPrefix,
                      unknownText = unknown;
        QPointer<QWidget> where = screen;
        std::exception_ptr failure;
        try {
            co_await sendEcomanagerOrder(target, payload, failed.toStdString());
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            syncError(std::nullopt);
            if (where)
                showSuccessSnackBar(where, sent);
            co_return true;
        }
        const SendFailure sorted = sortSendFailure(failure);
        QString snack;
        switch (sorted.kind) {
        case SendFailureKind::fields: {
            const LaravelValidationError error = cleanedEcomanagerError(*sorted.fields);
            syncError(error);
            snack = qtext(error.message());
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
                snack = v.errors().empty() ? failed : qtext(error.message());
            }
            break;
        }
        case SendFailureKind::http:
            snack = sendPrefix + (sorted.message ? qtext(*sorted.message) : unknownText);
            break;
        case SendFailureKind::handover:
            snack = qtext(sorted.message.value_or(""));
            break;
        case SendFailureKind::other:
            qCWarning(courierSendLog).noquote() << "Ecomanager send of order" << qtext(target.id) << "failed:"
                                                << qtext(describeDeliveryError(failure));
            snack = other + qtext(sorted.message.value_or(""));
            break;
        }
        if (where)
            showErrorSnackBar(where, snack);
        co_return false;
    };
    co_await showEditEcomanagerOrder(context, std::move(order), std::move(options));
}

}  // namespace selvo::ui
