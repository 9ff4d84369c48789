#pragma once

#include "selvo/core/json.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/handover_journal.h"
#include "selvo/orders/order.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo {

// The steps of one courier send, given by the courier service.
struct SingleHandover final {
    std::string courier;
    Order order;                  // the caller's copy; the guard reads a fresh one
    bool confirmUnknown = false;  // the user was warned that a parcel may already exist
    bool parcel = true;           // makes a parcel: refused while another courier holds the order
    bool fromCopy = true;         // posts values of `order`: refused when they changed meanwhile
    // The courier's parcel id when it holds the order (its "already sent" test).
    std::function<std::optional<std::string>(const Order&)> heldBy;
    // What is thrown for an order the courier holds.
    std::function<DeliveryAlreadySent(const Order&, const std::string& heldId)> alreadySent;
    // Posts the parcel and answers the courier's answer object; throws on failure.
    std::function<QCoro::Task<Json>(const Order& fresh)> post;
    // The parcel id in the answer; nothing when the answer carries none.
    std::function<std::optional<std::string>(const Json& answer)> parcelIdOf;
    // Records the answer on the order (attach), given as read again once the courier answered.
    std::function<QCoro::Task<>(const Order& fresh, const Json& answer)> record;
};

struct SingleHandoverResult final {
    Order order;   // the fresh copy the hand-over was made from
    Json answer;   // the courier's answer as recorded
    bool fromJournal = false;  // recorded from an earlier answer: nothing was posted
};

// What the courier's bulk endpoint answered, rows as objects.
struct BulkAnswer final {
    std::vector<Json> created;
    std::vector<Json> failed;
    std::vector<Json> skipped;
};

// The created, failed and skipped rows of a courier's bulk answer, read from
// its "data" object when it has one; an answer that is no object has none.
[[nodiscard]] BulkAnswer bulkAnswerRows(const Json& answer);

// The steps of one courier bulk send.
struct BulkHandover final {
    std::string courier;
    std::vector<Order> orders;
    bool confirmUnknown = false;
    bool parcel = true;
    bool fromCopy = true;
    std::function<std::optional<std::string>(const Order&)> heldBy;
    // The local skipped row of an order the courier already holds.
    std::function<Json(const Order& fresh, const std::string& heldId)> skippedRow;
    // Posts the orders at the given positions (of `fresh`, the fresh copies).
    std::function<QCoro::Task<BulkAnswer>(const std::vector<std::size_t>& positions, const std::vector<Order>& fresh)>
        post;
    // The order id a row of the answer names.
    std::function<std::optional<std::string>(const Json& row)> referenceOf;
    // The parcel id of a created row; nothing when it carries none.
    std::function<std::optional<std::string>(const Json& row)> parcelIdOf;
    // Records a created row on its order (attach), given as read again once the courier answered.
    std::function<QCoro::Task<>(const Order& fresh, const Json& row)> record;
};

// The rows of a bulk hand-over, the bulk send's own answer: `created` holds the
// courier's created rows (and rows recorded from the journal); `unknown` the
// orders whose outcome is not known (no answer, or an answer that does not name
// them); `notRecorded` the orders created at the courier whose order update
// failed.
using BulkHandoverResult = DeliveryBulkSendApiResult;

// Whether `now` differs from `copy`, the order a send was made from, in what a
// parcel carries (the customer, the address and notes, the lines and amounts), or
// was cancelled since.
[[nodiscard]] bool parcelFactsChanged(const Order& copy, const Order& now);

// Whether a bulk result's row is the guard's refusal of an order changed meanwhile.
[[nodiscard]] bool isChangedRow(const Json& row);

// The one gate of every courier send (single, bulk, resend). In this process an
// order is handed over once at a time; before a send the order is read again and
// its delivery data decides "already sent" (by this courier, or another one that
// holds its link: DeliveryAlreadySent with that courier's name), and an order
// changed meanwhile in what the send carries is not sent (DeliveryOrderChanged;
// a bulk send's failed row with "reason" "changed"); a journal entry is written
// before the courier call and cleared once the outcome is recorded, so an answer
// lost to a time-out, a dropped connection or an abrupt end is never sent again
// on its own.
class HandoverGuard final : public std::enable_shared_from_this<HandoverGuard> {
public:
    explicit HandoverGuard(std::shared_ptr<HandoverJournalStorage> storage);

    [[nodiscard]] bool isHandingOver(const std::string& orderId) const { return m_inFlight.count(orderId) > 0; }
    [[nodiscard]] std::vector<HandoverEntry> journalEntries() const { return m_journal.entries(); }
    [[nodiscard]] std::optional<HandoverEntry> journalEntry(const std::string& orderId) const;
    // Drops an order's entry once the user settled it at the courier.
    void forget(const std::string& orderId);

    // Throws the courier's error when it refused; DeliveryAlreadySent when the order
    // is already sent; HandoverException for in-progress, unknown and
    // sent-but-not-recorded outcomes.
    QCoro::Task<SingleHandoverResult> handOver(SingleHandover steps);
    // Refusals of the whole batch throw the courier's error; every other outcome is
    // reported per order in the result.
    QCoro::Task<BulkHandoverResult> handOverMany(BulkHandover steps);

private:
    HandoverJournal m_journal;
    std::set<std::string> m_inFlight;
};

// The process's guard; in memory until the app installs one over its journal file.
[[nodiscard]] HandoverGuard& handoverGuard();
void installHandoverGuard(std::shared_ptr<HandoverGuard> guard);

// Whether a failed courier call is a refusal (nothing was created): a courier
// refusal, a validation answer, or an HTTP answer of 400..499 but 408.
[[nodiscard]] bool isCourierRefusal(const std::exception_ptr& error);

}  // namespace selvo
