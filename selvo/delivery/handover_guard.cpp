#include "selvo/delivery/handover_guard.h"

#include "selvo/core/http_client.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo/selvo.h"

#include <nlohmann/json.hpp>

#include <tuple>

namespace selvo {

namespace {

// Keeps order ids marked as being handed over until the hand-over ends.
class InFlightMarks final {
public:
    explicit InFlightMarks(std::set<std::string>& marks) : m_marks(marks) {}
    ~InFlightMarks()
    {
        for (const auto& id : m_ids)
            m_marks.erase(id);
    }
    InFlightMarks(const InFlightMarks&) = delete;
    InFlightMarks& operator=(const InFlightMarks&) = delete;

    bool tryMark(const std::string& id)
    {
        if (!m_marks.insert(id).second)
            return false;
        m_ids.push_back(id);
        return true;
    }

private:
    std::set<std::string>& m_marks;
    std::vector<std::string> m_ids;
};

std::string unknownMessage(const std::string& orderId, const std::string& courier)
{
    return "The outcome of sending order " + orderId + " to " + courier
           + " is unknown: a parcel may exist at the courier. Check there before sending again.";
}

std::string notRecordedMessage(const std::string& orderId, const std::string& courier,
                               const std::optional<std::string>& parcelId)
{
    if (!parcelId)
        return "Order " + orderId + " was created at " + courier
               + " without a parcel identifier; it was not recorded. Check at the courier before sending again.";
    return "Order " + orderId + " was sent to " + courier + " (" + *parcelId
           + ") but could not be recorded; send it again to record it.";
}

Json handoverRow(const std::string& orderId, HandoverOutcome outcome, const std::string& message,
                 const std::optional<std::string>& parcelId = std::nullopt)
{
    OrderedJson row = {{"reference", orderId}, {"reason", handoverOutcomeName(outcome)}, {"message", message}};
    if (parcelId)
        row["tracking"] = *parcelId;
    return Json(std::move(row));
}

HandoverEntry entryFor(const Order& order, const std::string& courier)
{
    return HandoverEntry{.orderId = order.id,
                         .storeId = order.storeId,
                         .courier = courier,
                         .state = HandoverEntry::State::sending,
                         .row = {},
                         .startedAt = DateTime::nowUtc().toIso8601()};
}

// Records the answer on the order as it stands now, on the order's write turn:
// the courier call may have taken long, and a tag, a note or history written
// meanwhile is kept.
QCoro::Task<> recordOnOrderReadAgain(std::function<QCoro::Task<>(const Order&, const Json&)> record,
                                     std::string orderId, Json answer)
{
    OrderWriteTurn turn(orderId);
    co_await turn;
    auto reading = readOrderAgain(orderId);
    const Order current = co_await std::move(reading);
    auto recording = record(current, answer);
    co_await std::move(recording);
}

// Another courier's link on the order, as the "already sent" it stands for.
std::optional<DeliveryAlreadySent> heldByAnother(const Order& fresh, const std::string& courier, bool parcel)
{
    if (!parcel)
        return std::nullopt;
    const std::optional<DeliveryHolder> holder = deliveryHolder(fresh);
    if (!holder || holder->key == courier)
        return std::nullopt;
    return DeliveryAlreadySent(holder->name, fresh.id, holder->parcelId);
}

std::shared_ptr<HandoverGuard>& guardSlot()
{
    static std::shared_ptr<HandoverGuard> guard =
        std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>());
    return guard;
}

}  // namespace

bool parcelFactsChanged(const Order& copy, const Order& now)
{
    const auto facts = [](const Order& o) {
        return std::tie(o.customerName, o.customerPhone, o.customerEmail, o.customerNote, o.shippingAddress,
                        o.shippingCity, o.shippingState, o.shippingCountry, o.shippingType, o.shippingNote, o.items,
                        o.subtotal, o.shippingPrice, o.total, o.manualTotal, o.discount);
    };
    const bool cancelled = now.status == OrderStatus::cancelled && copy.status != OrderStatus::cancelled;
    return cancelled || facts(copy) != facts(now);
}

bool isChangedRow(const Json& row)
{
    const Json reason = row.isObject() ? row["reason"] : Json();
    return reason.isString() && reason->get_ref<const std::string&>() == "changed";
}

bool isCourierRefusal(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DeliveryRefusal&) {
        return true;
    } catch (const SelvoValidationException&) {
        return true;
    } catch (const HttpException& e) {
        const int status = e.statusCode().value_or(0);
        return e.kind() == HttpException::Kind::BadResponse && status >= 400 && status <= 499 && status != 408;
    } catch (...) {
        return false;
    }
}

HandoverGuard& handoverGuard() { return *guardSlot(); }

void installHandoverGuard(std::shared_ptr<HandoverGuard> guard) { guardSlot() = std::move(guard); }

HandoverGuard::HandoverGuard(std::shared_ptr<HandoverJournalStorage> storage) : m_journal(std::move(storage)) {}

std::optional<HandoverEntry> HandoverGuard::journalEntry(const std::string& orderId) const
{
    const auto* entry = m_journal.find(orderId);
    return entry ? std::optional(*entry) : std::nullopt;
}

void HandoverGuard::forget(const std::string& orderId)
{
    m_journal.erase(orderId);
    m_journal.save();
}

QCoro::Task<SingleHandoverResult> HandoverGuard::handOver(SingleHandover steps)
{
    const std::string orderId = steps.order.id;
    if (auto held = steps.heldBy(steps.order))
        throw steps.alreadySent(steps.order, *held);
    // A guard replaced while it hands over lives until its hand-overs end.
    const std::shared_ptr<HandoverGuard> kept = weak_from_this().lock();
    InFlightMarks marks(m_inFlight);
    if (!marks.tryMark(orderId))
        throw HandoverException(HandoverOutcome::inProgress, orderId,
                                "Order " + orderId + " is already being handed over to a delivery company");

    const Order fresh = co_await readOrderAgain(orderId);
    if (auto held = steps.heldBy(fresh)) {
        m_journal.erase(orderId);
        m_journal.save();
        throw steps.alreadySent(fresh, *held);
    }

    Json answer;
    bool fromJournal = false;
    if (const auto* entry = m_journal.find(orderId)) {
        const bool recordable = entry->state == HandoverEntry::State::created && entry->courier == steps.courier
                                && steps.parcelIdOf(entry->row).has_value();
        if (recordable) {
            answer = entry->row;
            fromJournal = true;
        } else if (!steps.confirmUnknown) {
            throw HandoverException(HandoverOutcome::unknown, orderId, unknownMessage(orderId, entry->courier));
        }
    }

    if (!fromJournal) {
        if (auto held = heldByAnother(fresh, steps.courier, steps.parcel))
            throw *held;
        if (steps.fromCopy && parcelFactsChanged(steps.order, fresh))
            throw DeliveryOrderChanged(orderId);
        m_journal.put(entryFor(fresh, steps.courier));
        m_journal.save();
        std::exception_ptr failure;
        try {
            answer = co_await steps.post(fresh);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isCourierRefusal(failure)) {
                m_journal.erase(orderId);
                m_journal.save();
                qCInfo(deliveryLog).noquote() << "Hand-over of order" << QString::fromStdString(orderId) << "to"
                                              << QString::fromStdString(steps.courier) << "refused:"
                                              << QString::fromStdString(describeDeliveryError(failure));
                std::rethrow_exception(failure);
            }
            qCWarning(deliveryLog).noquote() << "Hand-over of order" << QString::fromStdString(orderId) << "to"
                                             << QString::fromStdString(steps.courier) << "has no known outcome:"
                                             << QString::fromStdString(describeDeliveryError(failure));
            throw HandoverException(HandoverOutcome::unknown, orderId, unknownMessage(orderId, steps.courier));
        }
        HandoverEntry created = entryFor(fresh, steps.courier);
        created.state = HandoverEntry::State::created;
        created.row = answer;
        m_journal.put(std::move(created));
        m_journal.save();
    }

    const auto parcelId = steps.parcelIdOf(answer);
    if (!parcelId)
        throw HandoverException(HandoverOutcome::sentNotRecorded, orderId,
                                notRecordedMessage(orderId, steps.courier, parcelId));
    std::exception_ptr recordFailure;
    try {
        auto recording = recordOnOrderReadAgain(steps.record, orderId, answer);
        co_await std::move(recording);
    } catch (...) {
        recordFailure = std::current_exception();
    }
    if (recordFailure) {
        qCWarning(deliveryLog).noquote() << "Order" << QString::fromStdString(orderId) << "sent to"
                                         << QString::fromStdString(steps.courier) << "but not recorded:"
                                         << QString::fromStdString(describeDeliveryError(recordFailure));
        throw HandoverException(HandoverOutcome::sentNotRecorded, orderId,
                                notRecordedMessage(orderId, steps.courier, parcelId), parcelId);
    }
    m_journal.erase(orderId);
    m_journal.save();
    co_return SingleHandoverResult{fresh, answer, fromJournal};
}

QCoro::Task<BulkHandoverResult> HandoverGuard::handOverMany(BulkHandover steps)
{
    const std::shared_ptr<HandoverGuard> kept = weak_from_this().lock();
    BulkHandoverResult result;
    InFlightMarks marks(m_inFlight);
    const std::size_t count = steps.orders.size();
    std::vector<bool> taken(count, false);
    // Marked before the first await, so a second run started meanwhile skips them.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& id = steps.orders[i].id;
        taken[i] = marks.tryMark(id);
        if (!taken[i])
            result.skipped.push_back(handoverRow(id, HandoverOutcome::inProgress,
                                                 "Order " + id + " is already being handed over"));
    }

    std::vector<Order> fresh = steps.orders;
    std::vector<std::size_t> toSend;
    std::vector<std::size_t> toRecord;  // from the journal, nothing posted
    std::vector<Json> recordRows(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!taken[i])
            continue;
        const std::string id = steps.orders[i].id;
        std::exception_ptr readFailure;
        try {
            fresh[i] = co_await readOrderAgain(id);
        } catch (...) {
            readFailure = std::current_exception();
        }
        if (readFailure) {
            const std::string message = "Order " + id + " could not be read again: nothing was sent";
            result.failed.push_back(Json::object({{"reference", id}, {"error", message}, {"message", message}}));
            continue;
        }
        if (auto held = steps.heldBy(fresh[i])) {
            m_journal.erase(id);
            result.skipped.push_back(steps.skippedRow(fresh[i], *held));
            continue;
        }
        if (const auto* entry = m_journal.find(id)) {
            if (entry->state == HandoverEntry::State::created && entry->courier == steps.courier
                && steps.parcelIdOf(entry->row)) {
                toRecord.push_back(i);
                recordRows[i] = entry->row;
                continue;
            }
            if (!steps.confirmUnknown) {
                result.unknown.push_back(handoverRow(id, HandoverOutcome::unknown, unknownMessage(id, entry->courier)));
                continue;
            }
        }
        if (auto held = heldByAnother(fresh[i], steps.courier, steps.parcel)) {
            OrderedJson row = {{"reference", id}, {"reason", "already_sent"}, {"courier", held->courier()}};
            if (held->tracking())
                row["tracking"] = *held->tracking();
            result.skipped.push_back(Json(std::move(row)));
            continue;
        }
        if (steps.fromCopy && parcelFactsChanged(steps.orders[i], fresh[i])) {
            const std::string message = DeliveryOrderChanged(id).what();
            result.failed.push_back(
                Json::object({{"reference", id}, {"reason", "changed"}, {"error", message}, {"message", message}}));
            continue;
        }
        toSend.push_back(i);
    }

    std::vector<std::size_t> named;  // positions whose created row came back
    if (!toSend.empty()) {
        for (const auto i : toSend)
            m_journal.put(entryFor(fresh[i], steps.courier));
        m_journal.save();
        BulkAnswer answer;
        std::exception_ptr failure;
        try {
            answer = co_await steps.post(toSend, fresh);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isCourierRefusal(failure)) {
                for (const auto i : toSend)
                    m_journal.erase(fresh[i].id);
                m_journal.save();
                std::rethrow_exception(failure);
            }
            qCWarning(deliveryLog).noquote() << "Bulk hand-over of" << toSend.size() << "orders to"
                                             << QString::fromStdString(steps.courier) << "has no known outcome:"
                                             << QString::fromStdString(describeDeliveryError(failure));
            for (const auto i : toSend)
                result.unknown.push_back(
                    handoverRow(fresh[i].id, HandoverOutcome::unknown, unknownMessage(fresh[i].id, steps.courier)));
            co_return result;
        }

        auto positionOf = [&](const Json& row) -> std::optional<std::size_t> {
            const auto reference = steps.referenceOf(row);
            if (!reference)
                return std::nullopt;
            for (const auto i : toSend)
                if (fresh[i].id == *reference)
                    return i;
            return std::nullopt;
        };
        std::vector<bool> answered(count, false);
        for (const auto& row : answer.created) {
            result.created.push_back(row);
            const auto i = positionOf(row);
            if (!i || answered[*i])
                continue;
            answered[*i] = true;
            HandoverEntry created = entryFor(fresh[*i], steps.courier);
            created.state = HandoverEntry::State::created;
            created.row = row;
            m_journal.put(std::move(created));
            if (steps.parcelIdOf(row)) {
                named.push_back(*i);
                recordRows[*i] = row;
            } else {
                result.notRecorded.push_back(handoverRow(fresh[*i].id, HandoverOutcome::sentNotRecorded,
                                                         notRecordedMessage(fresh[*i].id, steps.courier, {})));
            }
        }
        for (const auto* rows : {&answer.failed, &answer.skipped}) {
            for (const auto& row : *rows) {
                const auto i = positionOf(row);
                if (i && !answered[*i]) {
                    answered[*i] = true;
                    m_journal.erase(fresh[*i].id);
                }
            }
        }
        result.failed.insert(result.failed.end(), answer.failed.begin(), answer.failed.end());
        result.skipped.insert(result.skipped.end(), answer.skipped.begin(), answer.skipped.end());
        for (const auto i : toSend)
            if (!answered[i])
                result.unknown.push_back(
                    handoverRow(fresh[i].id, HandoverOutcome::unknown, unknownMessage(fresh[i].id, steps.courier)));
        m_journal.save();
    } else {
        m_journal.save();
    }

    // Journal rows first (their parcels exist already), then this answer's rows.
    for (const auto i : toRecord)
        result.created.push_back(recordRows[i]);
    std::vector<std::size_t> recordOrder = toRecord;
    recordOrder.insert(recordOrder.end(), named.begin(), named.end());
    for (const auto i : recordOrder) {
        std::exception_ptr recordFailure;
        try {
            auto recording = recordOnOrderReadAgain(steps.record, fresh[i].id, recordRows[i]);
            co_await std::move(recording);
        } catch (...) {
            recordFailure = std::current_exception();
        }
        if (recordFailure) {
            qCWarning(deliveryLog).noquote() << "Error attaching order to delivery service:"
                                             << QString::fromStdString(fresh[i].id)
                                             << QString::fromStdString(describeDeliveryError(recordFailure));
            const auto parcelId = steps.parcelIdOf(recordRows[i]);
            result.notRecorded.push_back(handoverRow(fresh[i].id, HandoverOutcome::sentNotRecorded,
                                                     notRecordedMessage(fresh[i].id, steps.courier, parcelId),
                                                     parcelId));
            continue;
        }
        m_journal.erase(fresh[i].id);
    }
    m_journal.save();
    co_return result;
}

BulkAnswer bulkAnswerRows(const Json& answer)
{
    Json result = answer.isObject() ? answer : Json::object();
    if (result["data"].isObject())
        result = result["data"];
    return {deliveryObjectRows(result, "created"), deliveryObjectRows(result, "failed"),
            deliveryObjectRows(result, "skipped")};
}

}  // namespace selvo
