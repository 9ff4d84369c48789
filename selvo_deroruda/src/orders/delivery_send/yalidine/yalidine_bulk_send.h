#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/yalidine/yalidine_order_create_request.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/bulk_error_lines.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_default_request.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo {
class YalidineDeliveryService;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

enum class YalidineRowStatus {
    waiting,      // as prepared
    sending,      // in the batch or its own resend
    sent,         // created and recorded (or found already with Yalidine)
    notRecorded,  // created at Yalidine, the order update failed
    unknown,      // no readable outcome: never posted again on its own
    failed,       // refused; may be edited and resent
    edited,       // changed by the merchant, not sent yet
    unprepared,   // its request could not be prepared; edit it first
    changed,      // changed meanwhile: sent again from the list, as it stands, never from this copy
};

// One order of the bulk dialog.
struct YalidineBulkRow final {
    Order order;
    YalidineOrderCreateRequest request;
    std::optional<LaravelValidationError> error;
    std::optional<Wording> message;  // read in the language it shows in
    YalidineRowStatus status = YalidineRowStatus::waiting;
    bool touched = false;  // edited, sent or resent since the dialog opened

    [[nodiscard]] bool isSent() const
    {
        return status == YalidineRowStatus::sent || status == YalidineRowStatus::notRecorded;
    }
    [[nodiscard]] bool isSending() const { return status == YalidineRowStatus::sending; }
    // Its copy may be edited and sent again from here.
    [[nodiscard]] bool isOpen() const { return !isSent() && !isSending() && status != YalidineRowStatus::changed; }
    // Posted by "Start sending".
    [[nodiscard]] bool isPending() const
    {
        return status == YalidineRowStatus::waiting || status == YalidineRowStatus::edited
               || status == YalidineRowStatus::failed;
    }
    [[nodiscard]] bool hasState() const { return !request.toWilayaName.empty() && request.toWilayaName != "unknown"; }
    [[nodiscard]] bool hasCommune() const { return !request.toCommuneName.empty(); }
};

// The texts of the bulk operations, in the interface language.
struct YalidineBulkTexts final {
    std::function<QString(const QString&)> missingState, missingCity, sent, sentNotRecorded, alreadySent, resentTracking;
    QString unavailable, notFound, networkError, dataUpdated, outcomeUnknown, inProgress, otherStore, noOrdersToSend;
    std::function<QString(int, int)> sentSomeFailed;
    std::function<QString(int)> sentAll;
    std::function<QString(const QString&)> changesSaved, resentOk, resendFailed, changedMeanwhile;
    QString noCentersMessage, sendFailed;
};
[[nodiscard]] YalidineBulkTexts yalidineBulkTexts(const i18n::Translations& texts);
// A text that `pick` reads from the bulk texts of the language it shows in.
[[nodiscard]] Wording yalidineBulkWording(std::function<QString(const YalidineBulkTexts&)> pick);

// Prepares one row per order, at most `inFlight` requests being built at a time;
// rows keep the order of `orders`. An order Yalidine already holds starts sent, one
// whose request cannot be prepared starts unprepared with its message.
QCoro::Task<std::vector<YalidineBulkRow>> initializeOrderStatesWithCityMatching(std::vector<Order> orders, Store store,
                                                                               YalidineBulkTexts texts,
                                                                               DeliveryCallsRef calls,
                                                                               std::optional<CancelToken> token = {},
                                                                               int inFlight = 5);

// The rows and counters of one bulk dialog, and the operations on them. Every
// change emits changed(); notices are the snack bars of the flow.
class YalidineBulkSend final : public QObject {
    Q_OBJECT
public:
    enum class Notice { info, success, error };
    // A notice reads its text in the language of the moment it shows.
    using NoticeFn = std::function<void(Notice, const Wording&)>;

    YalidineBulkSend(Store store, std::vector<YalidineBulkRow> rows, YalidineBulkTexts texts,
                     std::shared_ptr<YalidineDeliveryService> service, QObject* parent = nullptr);
    ~YalidineBulkSend() override;

    void setNoticeHandler(NoticeFn fn) { m_notice = std::move(fn); }

    [[nodiscard]] const std::vector<YalidineBulkRow>& rows() const { return m_rows; }
    [[nodiscard]] const Store& store() const { return m_store; }
    [[nodiscard]] int successCount() const { return m_successCount; }
    [[nodiscard]] int failedCount() const { return m_failedCount; }
    [[nodiscard]] bool sendingAll() const { return m_sendingAll; }
    [[nodiscard]] bool startQueued() const { return m_startQueued; }
    // A batch or a single resend on its way.
    [[nodiscard]] bool isSending() const { return m_sendingAll || m_resends > 0; }
    [[nodiscard]] int batchSize() const { return m_batchSize; }
    // "<order id>: <message>" of the failed rows, in the order they failed, in `texts`.
    [[nodiscard]] QStringList errorLines(const i18n::Translations& texts) const;
    [[nodiscard]] bool forceFree() const;

    // The destination check of the rows "Start sending" would post.
    [[nodiscard]] std::optional<QString> validateAllOrders() const;
    // Posts the pending rows in one request; waits first for a resend in flight.
    QCoro::Task<> sendOrders();
    // Stores an edited request in a row that is not being sent.
    void editOrder(std::size_t index, YalidineOrderCreateRequest request);
    // Sends one row's edited request alone.
    QCoro::Task<> resendSingleOrder(std::size_t index, YalidineOrderCreateRequest request);
    // The background pass's rows: replaces the requests of rows still waiting and
    // untouched whose fresh request names a commune.
    void applyBackgroundRows(const std::vector<YalidineBulkRow>& fresh);

signals:
    void changed();

private:
    void recount();
    // `message` in the app's own words, else the error's (an error without one: the network error).
    void failRow(YalidineBulkRow& row, LaravelValidationError error, std::optional<Wording> message = std::nullopt);
    void notify(Notice notice, const Wording& text) const;
    // What a failed send tells on its rows: the server's or Yalidine's words, none for
    // a network failure (failRow says so), "Send failed" for the program's own.
    [[nodiscard]] LaravelValidationError errorOf(const std::exception_ptr& failure) const;

    Store m_store;
    std::vector<YalidineBulkRow> m_rows;
    YalidineBulkTexts m_texts;
    std::shared_ptr<YalidineDeliveryService> m_service;
    NoticeFn m_notice;
    int m_successCount = 0;
    int m_failedCount = 0;
    int m_batchSize = 0;
    int m_resends = 0;
    bool m_sendingAll = false;
    bool m_startQueued = false;
    BulkErrorLines m_errorLines;
};

}  // namespace selvo::ui
