#pragma once

// The courier-neutral part of a bulk send: one row per selected order with its
// status, the counters, the batch run (validate, post the valid rows in one
// request, match the answer back) and the single resend. A courier derives from
// BulkSendCore and gives its checks, its calls and its readers of answer entries.

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// `unknown`: the courier may hold a parcel for the order (a time-out, a dropped
// connection, an order missing from the answer); it is never sent again from here.
enum class BulkRowStatus { pending, validating, sending, success, failed, skipped, unknown };

using BulkFieldErrors = LaravelValidationError::FieldErrors;

// A failure in the app's own words, worded when shown (bulkErrorText) so it
// follows the language; `none`: the text the courier or the server gave.
// `changedMeanwhile`: the order changed since the dialog took it (`said` holds its id).
// `beingSent`: another send of the order runs in this program right now.
enum class BulkNote { none, sendFailed, unexpected, createdNotRecorded, timedOut, noConnection, serverUnreachable,
                      changedMeanwhile, beingSent };

struct BulkError final {
    BulkNote note = BulkNote::none;
    std::string said;   // the courier's or server's text
    std::string field;  // the field `said` refuses, told before it; empty: none
    bool operator==(const BulkError&) const = default;
};

struct BulkSendRow final {
    Order order;
    BulkRowStatus status = BulkRowStatus::pending;
    std::optional<std::string> trackingCode;
    std::optional<std::string> errorMessage;  // as the courier, the server or the local checks gave it
    std::optional<std::string> errorField;    // the field the courier's refusal names, told before it
    BulkNote note = BulkNote::none;           // a failure in the app's own words
    std::optional<BulkFieldErrors> fieldErrors;

    // Failed in a way another try from this row may mend. An order changed meanwhile
    // is refused again from the dialog's copy: it is sent again from the list.
    [[nodiscard]] bool retryable() const { return status == BulkRowStatus::failed && note != BulkNote::changedMeanwhile; }

    void markSuccess(std::optional<std::string> tracking);
    void markFailed(std::string message, std::optional<BulkFieldErrors> errors = std::nullopt);
    void markFailed(const BulkError& error, std::optional<BulkFieldErrors> errors = std::nullopt);
    void reset();
};

// A refused entry of a bulk answer as a row shows it; no message: the entry said none.
struct BulkFailedEntry final {
    std::optional<std::string> message;
    std::optional<BulkFieldErrors> fieldErrors;
};

class BulkSendCore : public QObject {
    Q_OBJECT
public:
    ~BulkSendCore() override;

    [[nodiscard]] const std::vector<BulkSendRow>& orderStates() const { return m_rows; }
    [[nodiscard]] const BulkSendRow& row(std::size_t index) const { return m_rows.at(index); }
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }
    [[nodiscard]] int countOf(BulkRowStatus status) const;
    [[nodiscard]] int pendingCount() const { return countOf(BulkRowStatus::pending); }
    [[nodiscard]] int successCount() const { return countOf(BulkRowStatus::success); }
    [[nodiscard]] int failedCount() const { return countOf(BulkRowStatus::failed); }
    [[nodiscard]] int skippedCount() const { return countOf(BulkRowStatus::skipped); }
    [[nodiscard]] int unknownCount() const { return countOf(BulkRowStatus::unknown); }
    // Rows whose outcome is settled for this run: success, failed, skipped, unknown.
    [[nodiscard]] int processedCount() const;
    [[nodiscard]] double progress() const;
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    // The batch or a row's single send on its way: its outcome is still to show.
    [[nodiscard]] bool isSending() const { return m_processing || !m_singles.empty(); }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    // What failed the whole batch, in `texts`.
    [[nodiscard]] std::optional<std::string> globalError(const i18n::Translations& texts) const;
    [[nodiscard]] bool canSend() const { return !m_processing && pendingCount() > 0; }
    [[nodiscard]] bool hasRetryableOrders() const;
    // Rows of the running batch and rows whose single send runs: not editable.
    [[nodiscard]] bool isBusy(std::size_t index) const;
    [[nodiscard]] bool canEdit(std::size_t index) const;
    // The line under a row, in the courier's texts (bulkStatusLine).
    [[nodiscard]] virtual std::string statusMessage(std::size_t index) const = 0;
    // One field error under a row's status ("• " + the message), and how many a card shows.
    [[nodiscard]] virtual std::string fieldErrorLine(const std::string& key, const std::string& message) const;
    [[nodiscard]] virtual std::size_t fieldErrorLineLimit() const { return 6; }

    // Never fails for errors of the send itself.
    QCoro::Task<> sendAll();
    QCoro::Task<> sendSingle(std::size_t index);
    void retryAllFailed();
    void cancel();

signals:
    void changed();
    void rowChanged(int index);

protected:
    BulkSendCore(QString logName, std::vector<BulkSendRow> rows, DeliveryCallsRef calls, QObject* parent = nullptr);

    // The courier's local checks of a row: field key -> messages; empty when valid.
    [[nodiscard]] virtual BulkFieldErrors validateRow(std::size_t index) const = 0;
    // Posts the rows at `indexes` in one request.
    virtual QCoro::Task<DeliveryBulkSendApiResult> postRows(std::vector<std::size_t> indexes) = 0;
    // Sends one row; answers the tracking.
    virtual QCoro::Task<std::string> sendRow(std::size_t index) = 0;
    // The readers of answer entries; an entry that does not read throws and is
    // left out of the matching on its own.
    [[nodiscard]] virtual std::optional<std::string> referenceOf(const Json& entry) const;
    [[nodiscard]] virtual std::optional<std::string> trackingOf(const Json& entry) const;
    [[nodiscard]] virtual BulkFailedEntry readFailed(const Json& entry) const;
    [[nodiscard]] virtual std::string skippedReason(const Json& entry) const;
    // The failure of an HTTP call that hit the whole batch or one send.
    [[nodiscard]] virtual BulkError httpError(const std::exception_ptr& error) const;
    // Called when a row was replaced (the courier's own copy of the request).
    void notifyRow(std::size_t index);
    void log(const QString& message, const std::exception_ptr& error = nullptr) const;
    // Logs the failing keys of a row's local checks; answers the errors.
    BulkFieldErrors logValidation(std::size_t index, BulkFieldErrors errors) const;

    // What the courier's service sends through.
    [[nodiscard]] const DeliveryCalls& calls() const { return *m_calls; }

    std::vector<BulkSendRow> m_rows;

private:
    void matchAnswer(const std::vector<std::size_t>& sent, const DeliveryBulkSendApiResult& result);
    void failBatch(const std::vector<std::size_t>& batch, const std::exception_ptr& error);
    void settleSingleFailure(std::size_t index, const std::exception_ptr& error);

    DeliveryCallsRef m_calls;
    QString m_logName;
    bool m_processing = false;
    bool m_cancelled = false;
    std::optional<BulkError> m_globalError;
    std::set<std::size_t> m_batch;
    std::set<std::size_t> m_singles;
};

// The status line of a row from a courier's texts; a failed row that kept a
// tracking was created at the courier but not recorded on its order.
struct BulkStatusTexts final {
    QString pending, validating, sending, sent, failed, skipped, outcomeUnknown;
    std::function<QString(const QString& tracking)> sentWithTracking;
    std::function<QString(const QString& tracking)> createdNotRecorded;
};
// A failure in the app's own words reads `all`'s shared bulk texts.
[[nodiscard]] std::string bulkStatusLine(const BulkSendRow& row, const BulkStatusTexts& texts,
                                         const i18n::Translations& all);
// The text of an error; `tracking` for a parcel created but not recorded.
[[nodiscard]] QString bulkErrorText(const BulkError& error, const std::optional<std::string>& tracking,
                                    const i18n::Translations& texts);

// One turn of the event loop (a 1 ms timer), so long loops let the view paint
// and a Cancel be seen.
QCoro::Task<> yieldToEventLoop();

// A row's field errors as the edit dialogs take them (message: the row's, else
// `fallback`); none when the row has no field errors.
[[nodiscard]] std::optional<LaravelValidationError> rowFieldErrors(const BulkSendRow& row, const std::string& fallback);

// Whether an earlier hand-over of the order ended without a known outcome (a
// journal entry still sending, or created without a tracking): such a row starts unknown.
[[nodiscard]] bool handoverOutcomeOpen(const std::string& orderId);

// The text of a JSON value used as a key: texts as they are, numbers in decimal;
// nothing for null and other kinds.
[[nodiscard]] std::optional<std::string> bulkEntryKeyText(const Json& value);

}  // namespace selvo::ui
