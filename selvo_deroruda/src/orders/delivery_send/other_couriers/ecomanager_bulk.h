#pragma once

// The rows of the Ecomanager bulk dialog: one payload per order, the whole batch
// in one request through the hand-over guard, per-row edits and resends.

#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/bulk_error_lines.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct EcomanagerBulkRow final {
    Order order;
    Json payload;
    std::optional<LaravelValidationError> error;
    std::optional<Wording> message;  // read in the language it shows in
    bool isSuccess = false;
    bool isProcessing = false;
    bool unknown = false;  // no known outcome: never sent again from this dialog
    bool changed = false;  // changed meanwhile: sent again from the list, never from this copy
};

class EcomanagerBulkSend final : public QObject {
    Q_OBJECT
public:
    explicit EcomanagerBulkSend(std::vector<Order> orders, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<EcomanagerBulkRow>& rows() const { return m_rows; }
    [[nodiscard]] int successCount() const { return m_success; }
    [[nodiscard]] int failedCount() const { return m_failed; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    // "<order id>: <message>" of the failed rows, and a refusal of the whole batch, in `texts`.
    [[nodiscard]] QStringList errorLines(const i18n::Translations& texts) const { return m_errorLines.in(texts); }

    struct BatchOutcome {
        enum Kind { none, answered, refusedWhole, http, other } kind = none;
        bool anyFailure = false;  // the answer's failure list was not empty
        int unknown = 0;
        int accepted = 0;  // answered: the rows accepted by now, this batch's and earlier ones
        QString text;  // refusedWhole, http, other: the server's or the courier's words
    };
    // Every row not sent yet and not of unknown outcome, in one request.
    QCoro::Task<BatchOutcome> sendOrders();
    void applyEdit(std::size_t row, Json payload);
    // Sends one edited row alone; the text of a failure, nothing when accepted.
    QCoro::Task<std::optional<Wording>> resend(std::size_t row, Json payload);

signals:
    void changed();

private:
    void recount();
    EcomanagerBulkRow* rowFor(const Json& entry);

    std::vector<EcomanagerBulkRow> m_rows;
    int m_success = 0;
    int m_failed = 0;
    bool m_sending = false;
    BulkErrorLines m_errorLines;
};

}  // namespace selvo::ui
