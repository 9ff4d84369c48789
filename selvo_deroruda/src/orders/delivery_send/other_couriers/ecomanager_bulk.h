#pragma once

// The rows of the Ecomanager bulk dialog: one payload per order, the whole batch
// in one request through the hand-over guard, per-row edits and resends.

#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::ui {

struct EcomanagerBulkRow final {
    Order order;
    Json payload;
    std::optional<LaravelValidationError> error;
    std::optional<QString> message;
    bool isSuccess = false;
    bool isProcessing = false;
    bool unknown = false;  // no known outcome: never sent again from this dialog
    bool changed = false;  // changed meanwhile: sent again from the list, never from this copy
};

struct EcomanagerBulkTexts final {
    QString sentByBatch;     // "Order sent to Ecomanager successfully"
    QString failedToSend;    // a refusal without message
    QString edited;          // "Data updated but not yet sent"
    QString resent;          // "Sent successfully"
    QString resendRefused;   // "Failed to send order"
    QString outcomeUnknown;
    // A row not sent as its order changed meanwhile, by the order's id.
    std::function<QString(const QString&)> changedMeanwhile;
};

class EcomanagerBulkSend final : public QObject {
    Q_OBJECT
public:
    EcomanagerBulkSend(std::vector<Order> orders, EcomanagerBulkTexts texts, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<EcomanagerBulkRow>& rows() const { return m_rows; }
    [[nodiscard]] int successCount() const { return m_success; }
    [[nodiscard]] int failedCount() const { return m_failed; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] const QStringList& errorLines() const { return m_errorLines; }

    struct BatchOutcome {
        enum Kind { none, answered, refusedWhole, http, other } kind = none;
        bool anyFailure = false;  // the answer's failure list was not empty
        int unknown = 0;
        int accepted = 0;  // answered: the rows accepted by now, this batch's and earlier ones
        QString text;
    };
    // Every row not sent yet and not of unknown outcome, in one request.
    QCoro::Task<BatchOutcome> sendOrders();
    void applyEdit(std::size_t row, Json payload);
    // Sends one edited row alone; the text of a failure, nothing when accepted.
    QCoro::Task<std::optional<QString>> resend(std::size_t row, Json payload);

signals:
    void changed();

private:
    void recount();
    void replaceLines(const EcomanagerBulkRow& row, std::optional<QString> line);
    EcomanagerBulkRow* rowFor(const Json& entry);

    std::vector<EcomanagerBulkRow> m_rows;
    EcomanagerBulkTexts m_texts;
    int m_success = 0;
    int m_failed = 0;
    bool m_sending = false;
    QStringList m_errorLines;
};

}  // namespace selvo::ui
