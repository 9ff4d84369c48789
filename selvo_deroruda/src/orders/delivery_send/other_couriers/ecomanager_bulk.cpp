#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk.h"

#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace selvo::ui {

EcomanagerBulkSend::EcomanagerBulkSend(std::vector<Order> orders, EcomanagerBulkTexts texts, QObject* parent)
    : QObject(parent), m_texts(std::move(texts))
{
    for (auto& order : orders) {
        EcomanagerBulkRow row{.order = order, .payload = buildDefaultEcomanagerPayload(order)};
        if (handoverGuard().journalEntry(order.id)) {
            row.unknown = true;
            row.message = m_texts.outcomeUnknown;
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

void EcomanagerBulkSend::replaceLines(const EcomanagerBulkRow& row, std::optional<QString> line)
{
    const QString prefix = courierText(row.order.id) + QLatin1Char(':');
    m_errorLines.erase(std::remove_if(m_errorLines.begin(), m_errorLines.end(),
                                      [&](const QString& l) { return l.startsWith(prefix); }),
                       m_errorLines.end());
    if (line)
        m_errorLines << courierText(row.order.id) + QStringLiteral(": ") + *line;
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
                m_errorLines << outcome.text;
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
                row->message = m_texts.sentByBatch;
                replaceLines(*row, std::nullopt);
            }
        for (const auto& entry : result.failed)
            if (auto* row = rowFor(entry)) {
                row->changed = isChangedRow(entry);
                const LaravelValidationError error =
                    row->changed && m_texts.changedMeanwhile
                        ? LaravelValidationError(m_texts.changedMeanwhile(QString::fromStdString(row->order.id)).toStdString(), {})
                        : ecomanagerFailureError(entry, m_texts.failedToSend.toStdString());
                row->isSuccess = false;
                row->error = error;
                row->message = courierText(error.message());
                replaceLines(*row, row->message);
            }
        outcome.unknown = 0;
        for (const auto& entry : result.unknown)
            if (auto* row = rowFor(entry)) {
                ++outcome.unknown;
                row->unknown = true;
                row->message = m_texts.outcomeUnknown;
                replaceLines(*row, m_texts.outcomeUnknown);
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
    row.message = m_texts.edited;
    replaceLines(row, std::nullopt);
    recount();
    emit changed();
}

QCoro::Task<std::optional<QString>> EcomanagerBulkSend::resend(std::size_t index, Json payload)
{
    EcomanagerBulkRow& start = m_rows.at(index);
    if (start.changed) {
        // Sent again from the list, as the order stands. A copy: co_return moves from what it is given.
        std::optional<QString> told = start.message;
        co_return told;
    }
    start.payload = payload;
    start.isProcessing = true;
    start.error.reset();
    emit changed();
    const Order order = start.order;
    const std::string failedText = m_texts.resendRefused.toStdString();
    QPointer<EcomanagerBulkSend> guard(this);
    std::exception_ptr failure;
    try {
        co_await sendEcomanagerOrder(order, payload, failedText);
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<QString> text;
    std::optional<LaravelValidationError> error;
    std::optional<bool> unknown;  // set by a failure other than the fields'
    bool orderChanged = false;
    if (failure) {
        const SendFailure sorted = sortSendFailure(failure);
        if (sorted.kind == SendFailureKind::fields) {
            error = cleanedEcomanagerError(*sorted.fields);
            text = courierText(error->message());
        } else {
            orderChanged = sorted.changed;
            text = orderChanged && m_texts.changedMeanwhile ? m_texts.changedMeanwhile(courierText(order.id))
                   : sorted.outcome == HandoverOutcome::unknown ? m_texts.outcomeUnknown
                   : sorted.kind == SendFailureKind::handover   ? m_texts.resendRefused  // the log has its line
                                                                : courierText(sorted.message.value_or(""));
            error = LaravelValidationError(text->toStdString(), {});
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
    row.message = failure ? text : std::optional(m_texts.resent);
    if (unknown)
        row.unknown = *unknown;
    row.changed = orderChanged;
    replaceLines(row, text);
    recount();
    emit changed();
    co_return text;
}

}  // namespace selvo::ui
