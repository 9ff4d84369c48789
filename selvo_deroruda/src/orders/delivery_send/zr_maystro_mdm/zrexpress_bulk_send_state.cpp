#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_bulk_send_state.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_request.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

// The first non-empty of the keys, as trimmed text.
std::optional<std::string> zrFirstText(const Json& entry, std::initializer_list<const char*> keys)
{
    if (!entry.isObject())
        return std::nullopt;
    for (const char* key : keys) {
        const auto text = bulkEntryKeyText(entry[key]);
        const QString trimmed = text ? QString::fromStdString(*text).trimmed() : QString();
        if (!trimmed.isEmpty())
            return trimmed.toStdString();
    }
    return std::nullopt;
}

std::vector<BulkSendRow> zrRows(std::vector<Order> orders)
{
    std::vector<BulkSendRow> rows;
    rows.reserve(orders.size());
    for (auto& order : orders) {
        BulkSendRow row{.order = std::move(order)};
        std::optional<std::string> parcelId;
        try {
            parcelId = zrexpressParcelId(row.order);
        } catch (const std::exception&) {
        }
        if (parcelId && !parcelId->empty()) {
            row.status = BulkRowStatus::skipped;
            row.errorMessage = "already_sent - " + *parcelId;
        } else if (handoverOutcomeOpen(row.order.id)) {
            row.status = BulkRowStatus::unknown;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ParcelSendRequest> zrRequests(const std::vector<Order>& orders)
{
    std::vector<ParcelSendRequest> out;
    out.reserve(orders.size());
    for (const auto& order : orders)
        out.push_back(buildDefaultZrexpressRequest(order));
    return out;
}

}  // namespace

ZrexpressBulkSendState::ZrexpressBulkSendState(std::vector<Order> orders, Store store, DeliveryCallsRef calls,
                                               TextsSource texts)
    : BulkSendCore(QStringLiteral("ZrexpressBulkSend"), {}, std::move(calls)), m_requests(zrRequests(orders)), m_store(std::move(store)),
      m_texts(std::move(texts))
{
    m_rows = zrRows(std::move(orders));
    log(QStringLiteral("Initializing with %1 orders").arg(m_rows.size()));
}

const i18n::Translations& ZrexpressBulkSendState::texts() const
{
    return m_texts ? m_texts() : storesTexts(nullptr);
}

void ZrexpressBulkSendState::updateOrderRequest(std::size_t index, ParcelSendRequest request)
{
    if (!canEdit(index))
        return;
    log(QStringLiteral("Updating request for order %1").arg(QString::fromStdString(m_rows[index].order.id)));
    m_requests[index] = std::move(request);
    m_rows[index].reset();
    notifyRow(index);
}

std::string ZrexpressBulkSendState::statusMessage(std::size_t index) const
{
    const auto& s = texts().zrexpress().status();
    const auto& parcel = texts().app().orders().dialogs().parcelSend();
    BulkStatusTexts t{.pending = s.pending(), .validating = s.validating(), .sending = s.sending(), .sent = s.sentSuccessfully(),
                      .failed = s.failedToSend(), .skipped = s.skippedAlreadySent(), .outcomeUnknown = parcel.outcomeUnknown()};
    t.sentWithTracking = [&s](const QString& tracking) { return s.sent(tracking); };
    t.createdNotRecorded = [&parcel](const QString& tracking) { return parcel.createdNotRecorded(tracking); };
    return bulkStatusLine(m_rows.at(index), t, texts());
}

std::string ZrexpressBulkSendState::fieldErrorLine(const std::string& key, const std::string& message) const
{
    const i18n::Translations& t = texts();
    return (QStringLiteral("• ") + t.g().labelled(translateZrexpressFieldName(QString::fromStdString(key), t),
                                                  formatZrexpressErrorMessage(QString::fromStdString(message), t)))
        .toStdString();
}

BulkFieldErrors ZrexpressBulkSendState::validateRow(std::size_t index) const
{
    return logValidation(index, validateZrexpressRequest(m_requests.at(index), texts()));
}

QCoro::Task<DeliveryBulkSendApiResult> ZrexpressBulkSendState::postRows(std::vector<std::size_t> indexes)
{
    std::vector<Order> orders;
    std::vector<ParcelSendRequest> requests;
    for (const auto i : indexes) {
        orders.push_back(m_rows[i].order);
        requests.push_back(m_requests[i]);
    }
    log(QStringLiteral("Sending %1 orders to ZR Express").arg(orders.size()));
    ZrexpressDeliveryService service(*m_store.integrations.zrexpress, calls().client, m_store.id);
    co_return co_await service.sendMany(std::move(orders), std::move(requests));
}

QCoro::Task<std::string> ZrexpressBulkSendState::sendRow(std::size_t index)
{
    const Order order = m_rows[index].order;
    ParcelSendRequest request = m_requests[index];
    ZrexpressDeliveryService service(*m_store.integrations.zrexpress, calls().client, m_store.id);
    const ZrexpressParcelCreateResponse answer = co_await service.send(order, std::move(request));
    co_return answer.trackingNumber.value_or(std::string());
}

std::optional<std::string> ZrexpressBulkSendState::trackingOf(const Json& entry) const
{
    if (auto tracking = zrFirstText(entry, {"trackingNumber", "tracking"}))
        return tracking;
    return entry.isObject() && entry["provider"].isObject() ? zrFirstText(entry["provider"], {"trackingNumber"})
                                                            : std::nullopt;
}

BulkFailedEntry ZrexpressBulkSendState::readFailed(const Json& entry) const
{
    const DeliveryBulkFailedItem item = deliveryBulkFailedItemFromMap(entry);
    std::optional<BulkFieldErrors> fields;
    if (item.fields && !item.fields->empty()) {
        fields = BulkFieldErrors(item.fields->begin(), item.fields->end());
    } else if (const Json errors = entry["details"].isObject() ? entry["details"]["errors"] : Json(); errors.isObject()) {
        BulkFieldErrors details;
        for (const auto& [key, value] : errors->items()) {
            std::vector<std::string> messages;
            if (value.is_array()) {
                for (const auto& m : value)
                    messages.push_back(m.is_string() ? m.get<std::string>() : m.dump());
            } else {
                messages.push_back(value.is_string() ? value.get<std::string>() : value.dump());
            }
            details.emplace_back(key, std::move(messages));
        }
        fields = std::move(details);
    }
    const std::optional<std::string> said = deliveryBulkFailedUserMessage(item);
    if (!said)
        return {std::nullopt, std::move(fields)};
    return {formatZrexpressErrorMessage(QString::fromStdString(*said), texts()).toStdString(), std::move(fields)};
}

std::string ZrexpressBulkSendState::skippedReason(const Json& entry) const
{
    for (const char* key : {"message", "reason"})
        if (entry[key].isString())
            return entry[key]->get<std::string>();
    return texts().zrexpress().status().skippedAlreadySent().toStdString();
}

BulkError ZrexpressBulkSendState::httpError(const std::exception_ptr& error) const
{
    QString text = formatZrexpressErrorMessage(zrexpressHttpErrorMessage(error, texts()), texts());
    return {BulkNote::none, text.remove(QStringLiteral("Exception: ")).toStdString()};
}

}  // namespace selvo::ui
