#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk.h"

#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

// The rows' texts in the app's own words, read in the language they show in.
const Wording ecoSentByBatch = [](const i18n::Translations& t) {
    return t.ordersView().dialogs().ecomanager().orderSentToEcomanagerSuccessfully2();
};
const Wording ecoFailedToSend = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecomanager().failedToSendOrder(); };
const Wording ecoEdited = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecotrack().dataUpdatedButNotYetSent(); };
const Wording ecoResent = [](const i18n::Translations& t) { return t.ordersView().dialogs().ecomanager().sentSuccessfully(); };
const Wording ecoOutcomeUnknown = [](const i18n::Translations& t) { return t.ordersView().dialogs().zimou().outcomeUnknown(); };

Wording ecoChangedMeanwhile(const std::string& orderId)
{
    return [id = QString::fromStdString(orderId)](const i18n::Translations& t) {
        return t.ordersView().deliveryServices().orderChangedMeanwhile(id);
    };
}

}  // namespace

EcomanagerBulkSend::EcomanagerBulkSend(std::vector<Order> orders, QObject* parent) : QObject(parent)
{
    for (auto& order : orders) {
        EcomanagerBulkRow row{.order = order, .payload = buildDefaultEcomanagerPayload(order)};
        if (handoverGuard().journalEntry(order.id)) {
            row.unknown = true;
            row.message = ecoOutcomeUnknown;
        }
        m_rows.push_back(std::move(row));
    }
}

void EcomanagerBulkSend::recount()
{
    m_success = 0;
    m_failed = 0;
    for (const auto& row : m_rows) {
        m_success += row.isSuccess ? 1 : 0;
        m_failed += row.error ? 1 : 0;
    }
}

EcomanagerBulkRow* EcomanagerBulkSend::rowFor(const Json& entry)
{
    auto id = ecomanagerEntryId(entry);
    if (!id && entry["reference"].isString())
        id = entry["reference"]->get<std::string>();
    if (!id)
        return nullptr;
    for (auto& row : m_rows)
        if (row.order.id == *id)
            return &row;
    return nullptr;
}

QCoro::Task<EcomanagerBulkSend::BatchOutcome> EcomanagerBulkSend::sendOrders()
{
    BatchOutcome outcome;
    if (m_sending)
        co_return outcome;
    m_sending = true;
    m_success = 0;
    m_failed = 0;
    m_errorLines.clear();
    std::vector<Order> orders;
    std::vector<Json> payloads;
    for (auto& row : m_rows) {
        // A row already accepted, whose outcome is unknown or whose order changed meanwhile, is not shipped again.
        if (row.isSuccess || row.unknown || row.changed)
            continue;
        row.isProcessing = true;
        row.error.reset();
        row.message.reset();
        orders.push_back(row.order);
        payloads.push_back(row.payload);
    }
    recount();
    emit changed();
    // A dialog closed while the batch is on its way still hears how it ended.
    const int acceptedBefore = m_success;
    QPointer<EcomanagerBulkSend> guard(this);
    BulkHandoverResult result;
    std::exception_ptr failure;
    if (!orders.empty()) {
        try {
            // The store is read before the orders move: the arguments' order is the compiler's.
            std::string storeId = orders.front().storeId;
            auto sending = sendEcomanagerOrders(std::move(storeId), std::move(orders), std::move(payloads));
            result = co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        const SendFailure sorted = sortSendFailure(failure);
        qCWarning(courierSendLog).noquote() << "Ecomanager bulk send failed:" << courierText(describeDeliveryError(failure));
        if (sorted.kind == SendFailureKind::fields) {
            const LaravelValidationError error = cleanedEcomanagerError(*sorted.fields);
            outcome.kind = BatchOutcome::refusedWhole;
            outcome.text = courierText(error.message());
            if (guard) {
                for (auto& row : m_rows)
                    if (row.isProcessing) {
                        row.error = error;
                        row.message = outcome.text;
                    }
                m_errorLines.add(outcome.text);
                recount();
            }
        } else {
            outcome.kind = sorted.kind == SendFailureKind::http ? BatchOutcome::http : BatchOutcome::other;
            outcome.text = courierText(sorted.message.value_or(""));
        }
    } else {
        outcome.kind = BatchOutcome::answered;
        outcome.anyFailure = !result.failed.empty();
        outcome.accepted = acceptedBefore + int(result.created.size());
        outcome.unknown = int(result.unknown.size());
    }
    if (!guard)
        co_return outcome;
    if (!failure) {
        for (const auto& entry : result.created)
            if (auto* row = rowFor(entry)) {
                row->isSuccess = true;
                row->error.reset();
                row->message = ecoSentByBatch;
                m_errorLines.remove(row->order.id);
            }
        for (const auto& entry : result.failed)
            if (auto* row = rowFor(entry)) {
                row->changed = isChangedRow(entry);
                // The courier's words when it gave some, else the app's (the dialog words the form's card).
                const LaravelValidationError error = row->changed ? LaravelValidationError(std::string(), {})
                                                                  : ecomanagerFailureError(entry, std::string());
                row->isSuccess = false;
                row->error = error;
                row->message = row->changed              ? ecoChangedMeanwhile(row->order.id)
                               : error.message().empty() ? ecoFailedToSend
                                                         : Wording(courierText(error.message()));
                m_errorLines.set(row->order.id, *row->message);
            }
        outcome.unknown = 0;
        for (const auto& entry : result.unknown)
            if (auto* row = rowFor(entry)) {
                ++outcome.unknown;
                row->unknown = true;
                row->message = ecoOutcomeUnknown;
                m_errorLines.set(row->order.id, ecoOutcomeUnknown);
            }
        recount();
        outcome.accepted = m_success;
    }
    m_sending = false;
    for (auto& row : m_rows)
        row.isProcessing = false;
    emit changed();
    co_return outcome;
}

void EcomanagerBulkSend::applyEdit(std::size_t index, Json payload)
{
    EcomanagerBulkRow& row = m_rows.at(index);
    row.payload = std::move(payload);
    row.isProcessing = false;
    row.isSuccess = false;
    row.error.reset();
    row.message = ecoEdited;
    m_errorLines.remove(row.order.id);
    recount();
    emit changed();
}

QCoro::Task<std::optional<Wording>> EcomanagerBulkSend::resend(std::size_t index, Json payload)
{
    EcomanagerBulkRow& start = m_rows.at(index);
    if (start.changed) {
        // Sent again from the list, as the order stands. A copy: co_return moves from what it is given.
        std::optional<Wording> told = start.message;
        co_return told;
    }
    start.payload = payload;
    start.isProcessing = true;
    start.error.reset();
    emit changed();
    const Order order = start.order;
    QPointer<EcomanagerBulkSend> guard(this);
    std::exception_ptr failure;
    try {
        co_await sendEcomanagerOrder(order, payload, std::string());
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<Wording> text;
    std::optional<LaravelValidationError> error;
    std::optional<bool> unknown;  // set by a failure other than the fields'
    bool orderChanged = false;
    if (failure) {
        const SendFailure sorted = sortSendFailure(failure);
        if (sorted.kind == SendFailureKind::fields) {
            error = cleanedEcomanagerError(*sorted.fields);
            text = error->message().empty() ? ecoFailedToSend : Wording(courierText(error->message()));
        } else {
            orderChanged = sorted.changed;
            // The guard says why it sent nothing (already sent, being sent, changed meanwhile).
            text = orderChanged                                  ? ecoChangedMeanwhile(order.id)
                   : sorted.outcome == HandoverOutcome::unknown ? ecoOutcomeUnknown
                   : sorted.kind == SendFailureKind::handover   ? sorted.handoverText
                                                                : Wording(courierText(sorted.message.value_or("")));
            error = LaravelValidationError(std::string(), {});
            unknown = sorted.outcome == HandoverOutcome::unknown;
        }
    }
    // A dialog closed meanwhile still hears how the resend ended.
    if (!guard)
        co_return text;
    EcomanagerBulkRow& row = m_rows.at(index);
    row.isProcessing = false;
    row.isSuccess = !failure;
    row.error = error;
    row.message = failure ? text : std::optional(ecoResent);
    if (unknown)
        row.unknown = *unknown;
    row.changed = orderChanged;
    if (text)
        m_errorLines.set(row.order.id, *text);
    else
        m_errorLines.remove(row.order.id);
    recount();
    emit changed();
    co_return text;
}

}  // namespace selvo::ui
