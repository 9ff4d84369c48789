#pragma once

// The rows of the Zimou Express bulk dialog and their sending: one package per
// order built at opening, all pending rows in one request through the hand-over
// guard, the answer matched back to the rows by order id.

#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui {

struct ZimouBulkRow final {
    Order order;
    std::optional<Json> payload;  // none: the order's wilaya is not one of Zimou's; it is not sent
    std::optional<LaravelValidationError> validationError;
    std::optional<Wording> errorMessage;  // read in the language it shows in
    bool isSent = false;
    bool unknown = false;  // no known outcome: never sent again from this dialog
    bool changed = false;  // changed meanwhile: sent again from the list, never from this copy
    [[nodiscard]] bool failed() const { return !isSent && (errorMessage || validationError); }
};

struct ZimouBulkCounts final {
    int created = 0;  // C: rows the answer created (marked or not)
    int failed = 0;   // F: rows refused or left without a known outcome
    int sent = 0;     // P: rows that went in the request
};

// Applies a guarded result to the rows whose order the entries name (first row
// of that order); rows named nowhere keep their state.
ZimouBulkCounts applyZimouResult(std::vector<ZimouBulkRow>& rows, const BulkHandoverResult& result, int sent);

class ZimouBulkSend final : public QObject {
    Q_OBJECT
public:
    ZimouBulkSend(std::string storeId, std::vector<Order> orders, std::vector<ZimouState> states,
                  ZimouTexts packageTexts, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<ZimouBulkRow>& rows() const { return m_rows; }
    [[nodiscard]] std::vector<std::size_t> pendingRows() const;
    [[nodiscard]] std::vector<std::size_t> sentRows() const;
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    void rebuildPayload(std::size_t row);
    // The order's row was sent on its own (from its panel).
    void markSent(const std::string& orderId);

    // What the dialog reports once a send has ended.
    struct Outcome {
        enum Kind { none, nothingToSend, sent, partial, fields, http, other } kind = none;
        ZimouBulkCounts counts;
        QString text;  // fields: every message; http, other: the failure's text
    };
    // Sends every pending row that has a package and no unknown outcome.
    QCoro::Task<Outcome> sendOrders();

signals:
    void changed();

private:
    std::string m_storeId;
    std::vector<ZimouState> m_states;
    std::vector<ZimouBulkRow> m_rows;
    QString m_customer, m_orderFromStore;
    bool m_sending = false;
    int m_tab = 0;
};

}  // namespace selvo::ui
