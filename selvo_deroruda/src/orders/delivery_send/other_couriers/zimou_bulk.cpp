#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk.h"

#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

ZimouBulkRow* zimouRowOf(std::vector<ZimouBulkRow>& rows, const Json& entry, const char* key)
{
    const auto id = zimouText(entry, key);
    if (!id)
        return nullptr;
    for (auto& row : rows)
        if (row.order.id == *id)
            return &row;
    return nullptr;
}

// The rows' texts in the app's own words, read in the language they show in.
const Wording zimouSendFailed = [](const i18n::Translations& t) { return t.ordersView().dialogs().bulk().sendFailed(); };
const Wording zimouOutcomeUnknown = [](const i18n::Translations& t) { return t.ordersView().dialogs().zimou().outcomeUnknown(); };

}  // namespace

ZimouBulkCounts applyZimouResult(std::vector<ZimouBulkRow>& rows, const BulkHandoverResult& result, int sent)
{
    ZimouBulkCounts counts;
    counts.sent = sent;
    auto markSent = [](ZimouBulkRow& row) {
        row.isSent = true;
        row.validationError.reset();
        row.errorMessage.reset();
    };
    for (const auto& entry : result.created)
        if (auto* row = zimouRowOf(rows, entry, "order_id")) {
            markSent(*row);
            ++counts.created;
        }
    // Created at Zimou but without its mark on the order: sent all the same.
    for (const auto& entry : result.notRecorded)
        if (auto* row = zimouRowOf(rows, entry, "reference")) {
            markSent(*row);
            ++counts.created;
        }
    for (const auto& entry : result.skipped)
        if (auto* row = zimouRowOf(rows, entry, "reference"))
            markSent(*row);
    for (const auto& entry : result.failed) {
        auto* row = zimouRowOf(rows, entry, entry["order_id"].isNull() ? "reference" : "order_id");
        if (!row)
            continue;
        ++counts.failed;
        row->isSent = false;
        const auto message = zimouText(entry, "message");
        const auto error = zimouText(entry, "error");
        // The courier's words, else the app's.
        const std::optional<std::string> said = message ? message : error;
        row->errorMessage = said ? Wording(courierText(*said)) : zimouSendFailed;
        row->changed = isChangedRow(entry);
        if (row->changed)
            row->errorMessage = [id = courierText(row->order.id)](const i18n::Translations& t) {
                return t.ordersView().deliveryServices().orderChangedMeanwhile(id);
            };
        if (!entry["errors"].isNull()) {
            try {
                row->validationError = LaravelValidationError::fromJson(
                    Json::object({{"message", said.value_or(std::string())}, {"errors", entry["errors"]}}));
            } catch (const std::exception&) {
                // An unreadable error map leaves the row's earlier one.
            }
        }
    }
    for (const auto& entry : result.unknown)
        if (auto* row = zimouRowOf(rows, entry, "reference")) {
            ++counts.failed;
            row->unknown = true;
            row->errorMessage = zimouOutcomeUnknown;
        }
    return counts;
}

ZimouBulkSend::ZimouBulkSend(std::string storeId, std::vector<Order> orders, std::vector<ZimouState> states,
                             ZimouTexts packageTexts, QObject* parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_states(std::move(states)),
      m_customer(packageTexts.customer), m_orderFromStore(packageTexts.orderFromStore)
{
    for (auto& order : orders) {
        ZimouBulkRow row{.order = std::move(order)};
        // An order whose hand-over has no known outcome is not offered again.
        if (handoverGuard().journalEntry(row.order.id)) {
            row.unknown = true;
            row.errorMessage = zimouOutcomeUnknown;
        }
        m_rows.push_back(std::move(row));
        rebuildPayload(m_rows.size() - 1);
    }
}

void ZimouBulkSend::rebuildPayload(std::size_t index)
{
    ZimouBulkRow& row = m_rows.at(index);
    row.payload = buildZimouPackage(row.order, m_states, ZimouTexts{m_customer, m_orderFromStore});
    if (!row.payload && !row.unknown)
        row.errorMessage = [id = courierText(row.order.id)](const i18n::Translations& t) {
            return t.ordersView().dialogs().followingOrdersAreMissingState(QString()) + id;
        };
    emit changed();
}

void ZimouBulkSend::markSent(const std::string& orderId)
{
    for (auto& row : m_rows)
        if (row.order.id == orderId) {
            row.isSent = true;
            row.validationError.reset();
            row.errorMessage.reset();
        }
    emit changed();
}

std::vector<std::size_t> ZimouBulkSend::pendingRows() const
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].isSent)
            out.push_back(i);
    return out;
}

std::vector<std::size_t> ZimouBulkSend::sentRows() const
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].isSent)
            out.push_back(i);
    return out;
}

void ZimouBulkSend::selectTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

QCoro::Task<ZimouBulkSend::Outcome> ZimouBulkSend::sendOrders()
{
    Outcome outcome;
    if (m_sending)
        co_return outcome;
    std::vector<Order> orders;
    std::vector<Json> packages;
    // The rows as they go: the outcome is read from them when the dialog closed meanwhile.
    std::vector<ZimouBulkRow> going;
    for (const auto i : pendingRows())
        if (m_rows[i].payload && !m_rows[i].unknown && !m_rows[i].changed) {
            orders.push_back(m_rows[i].order);
            packages.push_back(*m_rows[i].payload);
            going.push_back(m_rows[i]);
        }
    if (orders.empty()) {
        outcome.kind = Outcome::nothingToSend;
        co_return outcome;
    }
    m_sending = true;
    emit changed();
    QPointer<ZimouBulkSend> guard(this);
    const int sent = int(orders.size());
    BulkHandoverResult result;
    std::exception_ptr failure;
    try {
        result = co_await sendZimouPackages(m_storeId, std::move(orders), std::move(packages));
    } catch (...) {
        failure = std::current_exception();
    }
    // The marks are written by now; a closed dialog still hears how the send ended.
    if (guard)
        m_sending = false;
    if (failure) {
        const SendFailure sorted = sortSendFailure(failure);
        qCWarning(courierSendLog).noquote() << "Zimou bulk send of" << sent << "orders failed:"
                                            << courierText(describeDeliveryError(failure));
        outcome.kind = sorted.kind == SendFailureKind::fields ? Outcome::fields
                       : sorted.kind == SendFailureKind::http ? Outcome::http
                                                              : Outcome::other;
        outcome.text = sorted.fields ? courierText(joinTexts(sorted.fields->allMessages(), "\n"))
                                     : courierText(sorted.message.value_or(""));
        if (guard)
            emit changed();
        co_return outcome;
    }
    outcome.counts = applyZimouResult(guard ? m_rows : going, result, sent);
    outcome.kind = outcome.counts.failed > 0 ? Outcome::partial : Outcome::sent;
    if (!guard)
        co_return outcome;
    if (outcome.counts.failed > 0)
        m_tab = 0;
    emit changed();
    co_return outcome;
}

}  // namespace selvo::ui
