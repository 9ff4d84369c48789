#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include <nlohmann/json.hpp>

#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <map>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(bulkSendLog, "selvo.ui.bulkSend")

BulkFieldErrors fieldsOfViolations(const SelvoValidationException& e)
{
    BulkFieldErrors fields;
    for (const auto& violation : e.errors()) {
        if (!violation.field)
            continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == *violation.field; });
        if (it == fields.end())
            fields.emplace_back(*violation.field, std::vector<std::string>{violation.message});
        else
            it->second.push_back(violation.message);
    }
    return fields;
}

std::string firstFieldMessage(const BulkFieldErrors& errors)
{
    return errors.front().second.empty() ? std::string() : errors.front().second.front();
}

}  // namespace

std::optional<LaravelValidationError> rowFieldErrors(const BulkSendRow& row, const std::string& fallback)
{
    if (!row.fieldErrors)
        return std::nullopt;
    return LaravelValidationError(row.errorMessage.value_or(fallback), *row.fieldErrors);
}

QString bulkErrorText(const BulkError& error, const std::optional<std::string>& tracking, const i18n::Translations& texts)
{
    const auto& b = texts.ordersView().dialogs().bulk();
    switch (error.note) {
    case BulkNote::none:
        break;
    case BulkNote::sendFailed:
        return b.sendFailed();
    case BulkNote::unexpected:
        return error.said.empty() ? b.unexpectedError() : b.unexpectedErrorOf(QString::fromStdString(error.said));
    case BulkNote::createdNotRecorded:
        return tracking ? texts.app().orders().dialogs().parcelSend().createdNotRecorded(QString::fromStdString(*tracking))
                        : b.createdNotRecordedCheckThere();
    case BulkNote::timedOut:
        return b.answerTimedOut();
    case BulkNote::noConnection:
        return b.connectionErrorCheckInternet();
    case BulkNote::serverUnreachable:
        return b.serverConnectionError();
    case BulkNote::changedMeanwhile:
        return texts.ordersView().deliveryServices().orderChangedMeanwhile(QString::fromStdString(error.said));
    case BulkNote::beingSent:
        return texts.app().orders().dialogs().parcelSend().beingSentNow();
    }
    if (error.said.empty())
        return b.sendFailed();
    const QString said = QString::fromStdString(error.said);
    return error.field.empty() ? said : texts.g().labelled(QString::fromStdString(error.field), said);
}

std::string bulkStatusLine(const BulkSendRow& r, const BulkStatusTexts& t, const i18n::Translations& all)
{
    const auto tracking = [&] { return QString::fromStdString(r.trackingCode.value_or("")); };
    switch (r.status) {
    case BulkRowStatus::pending:
        return t.pending.toStdString();
    case BulkRowStatus::validating:
        return t.validating.toStdString();
    case BulkRowStatus::sending:
        return t.sending.toStdString();
    case BulkRowStatus::success:
        return (r.trackingCode && t.sentWithTracking ? t.sentWithTracking(tracking()) : t.sent).toStdString();
    case BulkRowStatus::failed:
        if (r.trackingCode && t.createdNotRecorded)
            return t.createdNotRecorded(tracking()).toStdString();
        if (r.note != BulkNote::none || r.errorField)
            return bulkErrorText({r.note, r.errorMessage.value_or(""), r.errorField.value_or("")}, r.trackingCode, all)
                .toStdString();
        return r.errorMessage ? *r.errorMessage : t.failed.toStdString();
    case BulkRowStatus::skipped:
        return t.skipped.toStdString();
    case BulkRowStatus::unknown:
        return t.outcomeUnknown.toStdString();
    }
    return {};
}

QCoro::Task<> yieldToEventLoop()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);  // a zero timer can starve timers that are due
    co_await qCoro(timer).waitForTimeout();
}

bool handoverOutcomeOpen(const std::string& orderId)
{
    const auto entry = handoverGuard().journalEntry(orderId);
    return entry && (entry->state == HandoverEntry::State::sending || !entry->row["tracking"].isString());
}

std::optional<std::string> bulkEntryKeyText(const Json& value)
{
    if (value.isString())
        return value->get<std::string>();
    if (value->is_number_integer())
        return std::to_string(value->get<std::int64_t>());
    if (value->is_number_unsigned())
        return std::to_string(value->get<std::uint64_t>());
    if (value.isNumber())
        return value->dump();
    return std::nullopt;
}

void BulkSendRow::markSuccess(std::optional<std::string> tracking)
{
    status = BulkRowStatus::success;
    trackingCode = std::move(tracking);
    errorMessage.reset();
    errorField.reset();
    note = BulkNote::none;
    fieldErrors.reset();
}

void BulkSendRow::markFailed(std::string message, std::optional<BulkFieldErrors> errors)
{
    markFailed(BulkError{BulkNote::none, std::move(message)}, std::move(errors));
}

void BulkSendRow::markFailed(const BulkError& error, std::optional<BulkFieldErrors> errors)
{
    status = BulkRowStatus::failed;
    errorMessage = error.said.empty() ? std::nullopt : std::optional(error.said);
    errorField = error.field.empty() || !errorMessage ? std::nullopt : std::optional(error.field);
    note = error.note;
    fieldErrors = std::move(errors);
}

void BulkSendRow::reset()
{
    status = BulkRowStatus::pending;
    trackingCode.reset();
    errorMessage.reset();
    errorField.reset();
    note = BulkNote::none;
    fieldErrors.reset();
}

std::optional<std::string> BulkSendCore::globalError(const i18n::Translations& texts) const
{
    if (!m_globalError)
        return std::nullopt;
    return bulkErrorText(*m_globalError, std::nullopt, texts).toStdString();
}

BulkSendCore::BulkSendCore(QString logName, std::vector<BulkSendRow> rows, DeliveryCallsRef calls, QObject* parent)
    : QObject(parent), m_rows(std::move(rows)), m_calls(std::move(calls)), m_logName(std::move(logName))
{
}

BulkSendCore::~BulkSendCore() = default;

int BulkSendCore::countOf(BulkRowStatus status) const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.status == status; }));
}

int BulkSendCore::processedCount() const
{
    return successCount() + failedCount() + skippedCount() + unknownCount();
}

double BulkSendCore::progress() const
{
    return m_rows.empty() ? 0.0 : double(processedCount()) / double(m_rows.size());
}

bool BulkSendCore::isBusy(std::size_t index) const
{
    if (index >= m_rows.size())
        return false;
    const auto status = m_rows[index].status;
    return m_batch.count(index) || m_singles.count(index) || status == BulkRowStatus::validating
           || status == BulkRowStatus::sending;
}

bool BulkSendCore::canEdit(std::size_t index) const
{
    if (index >= m_rows.size() || isBusy(index))
        return false;
    return m_rows[index].status == BulkRowStatus::pending || m_rows[index].retryable();
}

bool BulkSendCore::hasRetryableOrders() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const BulkSendRow& r) { return r.retryable(); });
}

std::string BulkSendCore::fieldErrorLine(const std::string&, const std::string& message) const
{
    return "• " + message;
}

void BulkSendCore::log(const QString& message, const std::exception_ptr& error) const
{
    QString line = QStringLiteral("[%1] %2: %3")
                       .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), m_logName, message);
    if (error)
        line += QStringLiteral(" (") + QString::fromStdString(describeDeliveryError(error)) + QLatin1Char(')');
    qCInfo(bulkSendLog).noquote() << line;
}

BulkFieldErrors BulkSendCore::logValidation(std::size_t index, BulkFieldErrors errors) const
{
    if (!errors.empty()) {
        QStringList keys;
        for (const auto& [key, messages] : errors)
            keys << QString::fromStdString(key);
        log(QStringLiteral("Validation errors for order %1: %2")
                .arg(QString::fromStdString(m_rows[index].order.id), keys.join(QStringLiteral(", "))));
    }
    return errors;
}

void BulkSendCore::notifyRow(std::size_t index)
{
    emit rowChanged(int(index));
    emit changed();
}

QCoro::Task<> BulkSendCore::sendAll()
{
    if (m_processing) {
        log(QStringLiteral("Already processing, ignoring sendAll request"));
        co_return;
    }
    std::vector<std::size_t> batch;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].status == BulkRowStatus::pending && !m_singles.count(i))
            batch.push_back(i);
    if (batch.empty()) {
        log(QStringLiteral("No pending orders to send"));
        co_return;
    }
    log(QStringLiteral("Starting bulk send for %1 orders").arg(batch.size()));
    m_processing = true;
    m_cancelled = false;
    m_globalError.reset();
    m_batch = std::set<std::size_t>(batch.begin(), batch.end());
    emit changed();

    QPointer<BulkSendCore> guard(this);
    std::vector<std::size_t> sent;
    std::exception_ptr failure;
    QElapsedTimer sinceYield;
    sinceYield.start();
    try {
        for (const auto i : batch) {
            if (m_cancelled) {
                log(QStringLiteral("Operation cancelled"));
                break;
            }
            m_rows[i].status = BulkRowStatus::validating;
            notifyRow(i);
            BulkFieldErrors errors = validateRow(i);
            if (!errors.empty()) {
                const std::string message = firstFieldMessage(errors);
                m_rows[i].markFailed(message, std::move(errors));
                log(QStringLiteral("Validation failed for %1: %2").arg(QString::fromStdString(m_rows[i].order.id),
                                                                       QString::fromStdString(message)));
            } else {
                sent.push_back(i);
                m_rows[i].status = BulkRowStatus::sending;
            }
            m_batch.erase(i);
            notifyRow(i);
            // Every few milliseconds one event-loop turn, so the view paints and a Cancel is seen.
            if (sinceYield.elapsed() >= 8) {
                co_await yieldToEventLoop();
                if (!guard)
                    co_return;
                sinceYield.restart();
            }
        }
        // Rows the loop did not reach stay pending and leave the batch.
        for (const auto i : batch)
            if (m_rows[i].status == BulkRowStatus::pending)
                m_batch.erase(i);
        for (const auto i : sent)
            m_batch.insert(i);

        if (sent.empty()) {
            log(QStringLiteral("No valid orders to send after validation"));
        } else {
            log(QStringLiteral("Sending %1 orders").arg(sent.size()));
            const DeliveryBulkSendApiResult result = co_await postRows(sent);
            if (!guard)
                co_return;
            log(QStringLiteral("Results: %1 created, %2 failed, %3 skipped, %4 unknown")
                    .arg(result.created.size())
                    .arg(result.failed.size())
                    .arg(result.skipped.size())
                    .arg(result.unknown.size()));
            matchAnswer(sent, result);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        failBatch(sent, failure);
    m_batch.clear();
    m_processing = false;
    log(QStringLiteral("Bulk send completed. Success: %1, Failed: %2, Skipped: %3, Unknown: %4")
            .arg(successCount())
            .arg(failedCount())
            .arg(skippedCount())
            .arg(unknownCount()));
    emit changed();
}

void BulkSendCore::matchAnswer(const std::vector<std::size_t>& sent, const DeliveryBulkSendApiResult& result)
{
    // Each entry is read on its own: one that does not read names no row.
    auto index = [this](const std::vector<Json>& entries, const char* kind) {
        std::map<std::string, Json> byKey;
        for (const auto& entry : entries) {
            try {
                if (const auto key = referenceOf(entry))
                    byKey[*key] = entry;
            } catch (const std::exception&) {
                log(QStringLiteral("An unreadable %1 entry was left out").arg(QLatin1String(kind)),
                    std::current_exception());
            }
        }
        return byKey;
    };
    const auto notRecorded = index(result.notRecorded, "not recorded");
    const auto created = index(result.created, "created");
    const auto failed = index(result.failed, "failed");
    const auto skipped = index(result.skipped, "skipped");
    const auto unknown = index(result.unknown, "unknown");

    for (const auto i : sent) {
        BulkSendRow& r = m_rows[i];
        if (r.status != BulkRowStatus::sending)
            continue;
        const QString id = QString::fromStdString(r.order.id);
        try {
            if (const auto it = notRecorded.find(r.order.id); it != notRecorded.end()) {
                r.markFailed(BulkError{BulkNote::createdNotRecorded});
                r.trackingCode = trackingOf(it->second);
                log(QStringLiteral("Order %1 created but not recorded").arg(id));
            } else if (const auto c = created.find(r.order.id); c != created.end()) {
                const auto tracking = trackingOf(c->second);
                r.markSuccess(tracking);
                log(QStringLiteral("Order %1 sent successfully - tracking: %2")
                        .arg(id, QString::fromStdString(tracking.value_or(""))));
            } else if (const auto f = failed.find(r.order.id); f != failed.end() && isChangedRow(f->second)) {
                r.markFailed(BulkError{BulkNote::changedMeanwhile, r.order.id});
                log(QStringLiteral("Order %1 changed meanwhile: not sent").arg(id));
            } else if (f != failed.end()) {
                BulkFailedEntry entry = readFailed(f->second);
                r.markFailed(entry.message ? BulkError{BulkNote::none, *entry.message} : BulkError{BulkNote::sendFailed},
                             std::move(entry.fieldErrors));
                QStringList keys;
                if (f->second.isObject())
                    for (const auto& [key, value] : f->second->items())
                        keys << QString::fromStdString(key);
                log(QStringLiteral("Order %1 failed; entry keys: %2").arg(id, keys.join(QStringLiteral(", "))));
            } else if (const auto s = skipped.find(r.order.id); s != skipped.end()) {
                std::string reason = skippedReason(s->second);
                if (const auto tracking = trackingOf(s->second)) {
                    reason = reason.empty() ? *tracking : reason + " - " + *tracking;
                    r.trackingCode = tracking;
                }
                r.status = BulkRowStatus::skipped;
                r.errorMessage = reason.empty() ? std::nullopt : std::optional(reason);
                log(QStringLiteral("Order %1 skipped").arg(id));
            } else {
                r.status = BulkRowStatus::unknown;  // its line is the courier's outcomeUnknown
                r.errorMessage.reset();
                log(QStringLiteral("Order %1: outcome unknown (%2)")
                        .arg(id, unknown.count(r.order.id) ? QStringLiteral("reported") : QStringLiteral("no entry")));
            }
        } catch (const std::exception&) {
            // The entry of this row does not read: a parcel may exist.
            r.status = BulkRowStatus::unknown;
            r.errorMessage.reset();
            log(QStringLiteral("Order %1: its entry does not read").arg(id), std::current_exception());
        }
        m_batch.erase(i);
        notifyRow(i);
    }
}

void BulkSendCore::failBatch(const std::vector<std::size_t>& batch, const std::exception_ptr& error)
{
    BulkError global;
    BulkError rowMessage;
    try {
        std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        log(QStringLiteral("Validation exception"), error);
        const auto messages = e.messages();
        global = rowMessage = messages.empty() ? BulkError{BulkNote::sendFailed} : BulkError{BulkNote::none, messages.front()};
    } catch (const HttpException&) {
        log(QStringLiteral("Network error"), error);
        global = rowMessage = httpError(error);
    } catch (...) {
        // The program's own failure: its text goes to the log only.
        log(QStringLiteral("Unexpected error"), error);
        global = rowMessage = BulkError{BulkNote::unexpected};
    }
    m_globalError = global;
    for (const auto i : batch) {
        auto& r = m_rows[i];
        if (r.status == BulkRowStatus::validating || r.status == BulkRowStatus::sending) {
            r.markFailed(rowMessage);
            notifyRow(i);
        }
    }
}

QCoro::Task<> BulkSendCore::sendSingle(std::size_t index)
{
    if (index >= m_rows.size() || isBusy(index))
        co_return;
    if (m_rows[index].status != BulkRowStatus::pending && !m_rows[index].retryable())
        co_return;
    const QString id = QString::fromStdString(m_rows[index].order.id);
    log(QStringLiteral("Sending single order %1").arg(id));
    BulkFieldErrors errors = validateRow(index);
    if (!errors.empty()) {
        const std::string message = firstFieldMessage(errors);
        m_rows[index].markFailed(message, std::move(errors));
        log(QStringLiteral("Validation failed for %1: %2").arg(id, QString::fromStdString(message)));
        notifyRow(index);
        co_return;
    }
    m_rows[index].status = BulkRowStatus::sending;
    m_singles.insert(index);
    notifyRow(index);
    QPointer<BulkSendCore> guard(this);
    std::exception_ptr failure;
    std::string tracking;
    try {
        tracking = co_await sendRow(index);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_singles.erase(index);
    if (failure) {
        settleSingleFailure(index, failure);
    } else {
        m_rows[index].markSuccess(tracking.empty() ? std::nullopt : std::optional(tracking));
        log(QStringLiteral("Order %1 sent successfully - tracking: %2").arg(id, QString::fromStdString(tracking)));
    }
    notifyRow(index);
}

void BulkSendCore::settleSingleFailure(std::size_t index, const std::exception_ptr& error)
{
    BulkSendRow& r = m_rows[index];
    const QString id = QString::fromStdString(r.order.id);
    try {
        std::rethrow_exception(error);
    } catch (const HandoverException& e) {
        log(QStringLiteral("Hand-over of %1 ended %2").arg(id, QLatin1String(handoverOutcomeName(e.outcome()))));
        switch (e.outcome()) {
        case HandoverOutcome::unknown:
            r.status = BulkRowStatus::unknown;
            r.errorMessage.reset();
            break;
        case HandoverOutcome::sentNotRecorded:
            r.markFailed(BulkError{BulkNote::createdNotRecorded});
            r.trackingCode = e.tracking();
            break;
        default:
            r.markFailed(BulkError{BulkNote::beingSent});
            break;
        }
    } catch (const SelvoValidationException& e) {
        log(QStringLiteral("Validation error for %1").arg(id));
        const auto messages = e.messages();
        BulkFieldErrors fields = fieldsOfViolations(e);
        r.markFailed(messages.empty() ? BulkError{BulkNote::sendFailed} : BulkError{BulkNote::none, messages.front()},
                     fields.empty() ? std::nullopt : std::optional(std::move(fields)));
    } catch (const HttpException&) {
        log(QStringLiteral("Network error for %1").arg(id), error);
        r.markFailed(httpError(error));
    } catch (const DeliveryOrderChanged&) {
        log(QStringLiteral("Order %1 changed meanwhile: not sent").arg(id));
        r.markFailed(BulkError{BulkNote::changedMeanwhile, r.order.id});
    } catch (const DeliveryStateError& e) {
        // The order is already with the courier: nothing to send again.
        log(QStringLiteral("State error for %1").arg(id));
        r.status = BulkRowStatus::skipped;
        r.errorMessage = e.what();
    } catch (...) {
        log(QStringLiteral("Unexpected error for %1").arg(id), error);
        r.markFailed(BulkError{BulkNote::unexpected});
    }
}

void BulkSendCore::retryAllFailed()
{
    log(QStringLiteral("Retrying all failed orders"));
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].retryable() && !isBusy(i)) {
            m_rows[i].reset();
            emit rowChanged(int(i));
        }
    m_globalError.reset();
    emit changed();
}

void BulkSendCore::cancel()
{
    log(QStringLiteral("Cancelling operation"));
    m_cancelled = true;
    emit changed();
}

std::optional<std::string> BulkSendCore::referenceOf(const Json& entry) const
{
    if (!entry.isObject())
        return std::nullopt;
    if (auto reference = bulkEntryKeyText(entry["reference"]))
        return reference;
    return bulkEntryKeyText(entry["externalId"]);
}

std::optional<std::string> BulkSendCore::trackingOf(const Json& entry) const
{
    auto tracking = entry.isObject() ? bulkEntryKeyText(entry["tracking"]) : std::nullopt;
    return tracking && !tracking->empty() ? tracking : std::nullopt;
}

BulkFailedEntry BulkSendCore::readFailed(const Json& entry) const
{
    const DeliveryBulkFailedItem item = deliveryBulkFailedItemFromMap(entry);
    std::optional<BulkFieldErrors> fields;
    if (item.fields && !item.fields->empty())
        fields = BulkFieldErrors(item.fields->begin(), item.fields->end());
    return {deliveryBulkFailedUserMessage(item), std::move(fields)};
}

std::string BulkSendCore::skippedReason(const Json& entry) const
{
    for (const char* key : {"message", "reason"}) {
        const Json value = entry[key];
        if (value.isString())
            return value->get<std::string>();
    }
    return {};  // the row's line says it was skipped
}

BulkError BulkSendCore::httpError(const std::exception_ptr& error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        const Json body = e.body();
        if (body.isObject()) {
            const Json errors = body["errors"];
            if (errors.isObject() && !errors->empty()) {
                const auto& first = *errors->begin();
                if (first.is_array() && !first.empty())
                    return {BulkNote::none, first[0].is_string() ? first[0].get<std::string>() : first[0].dump(),
                            errors->begin().key()};
            }
            for (const char* key : {"message", "error"})
                if (body[key].isString())
                    return {BulkNote::none, body[key]->get<std::string>()};
        }
        switch (e.kind()) {
        case HttpException::Kind::Timeout:
            return {BulkNote::timedOut};
        case HttpException::Kind::Transport:
            return {BulkNote::noConnection};
        case HttpException::Kind::BadResponse:
            break;
        }
        // A bare status line ("HTTP 500") says nothing to the merchant.
        return BulkError{BulkNote::sendFailed};
    } catch (...) {
        return {BulkNote::unexpected};
    }
}

}  // namespace selvo::ui
