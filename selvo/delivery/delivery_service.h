#pragma once

#include "selvo/core/json.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_update.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace selvo {

class HttpClient;

// The time-outs of courier calls. A single send waits `single`; a bulk send
// `bulkBase` plus `perParcel` for each parcel it carries. Tests shorten them.
struct DeliveryTimeouts final {
    std::chrono::milliseconds single{30000};
    std::chrono::milliseconds bulkBase{30000};
    std::chrono::milliseconds perParcel{1000};

    [[nodiscard]] std::chrono::milliseconds bulk(std::size_t parcels) const
    {
        return bulkBase + perParcel * static_cast<long>(parcels);
    }
};
[[nodiscard]] DeliveryTimeouts& deliveryTimeouts();

// The order update that records a hand-over to `service` (delivery pending, the
// delivery object, a history entry first) or removes it (delivery null). A history
// that is present but not a list is a JsonReadError.
[[nodiscard]] OrderUpdate attachUpdate(const Order& order, std::string_view service, const Json& payload,
                                       const std::string& userId);
// The metadata with `member` set to `value` and a history entry (the order's
// statuses, the local time, `message`, `code`, `userId`) before the others.
[[nodiscard]] JsonMap metadataWithHistoryEntry(const Order& order, std::string_view member, const Json& value,
                                               const std::string& message, const std::string& code,
                                               const std::string& userId);
[[nodiscard]] OrderUpdate detachUpdate(const Order& order, std::string_view service, const std::string& userId);
// DeliveryStateError unless `now` holds the link `read` holds under `member` of
// its metadata (the same apart from its "status", which the courier moves on),
// or neither holds one: a link removed or made again meanwhile is not the one
// the caller chose to cancel.
void requireLinkAsRead(const Order& read, const Order& now, std::string_view member);
// GET /orders/<id>: the order as the platform has it now.
QCoro::Task<Order> readOrderAgain(std::string orderId);

// The part every courier service shares: its wire key and the recording of a
// hand-over on the order (attach) and its removal (detach).
class DeliveryServiceBase {
public:
    explicit DeliveryServiceBase(HttpClient& client) : m_client(client) {}
    virtual ~DeliveryServiceBase() = default;

    [[nodiscard]] virtual std::string_view name() const = 0;

    // One PUT /orders/<id> recording the hand-over; fails before any request when
    // nobody is signed in.
    QCoro::Task<> attach(Order order, Json payload);
    // One PUT /orders/<id> removing the link, built on the order read again;
    // the delivery status stays.
    virtual QCoro::Task<> detach(Order order);

    [[nodiscard]] HttpClient& client() const { return m_client; }

protected:
    QCoro::Task<> detachRecord(Order order);
    // The courier's own cancel of the parcel of `fresh`, the order as it stands now.
    using CourierCancel = std::function<QCoro::Task<>(const Order& fresh)>;
    // Cancels the link the caller saw on `order`: the order read again must still
    // hold it (requireLinkAsRead, else DeliveryLinkChanged and the courier is not
    // asked), the courier cancels the parcel of the link as it is now, then the
    // link is removed (detachRecord, which checks it again on the write turn).
    QCoro::Task<> cancelThenDetach(Order order, CourierCancel cancel);
    // Cancels the parcel at the courier (DELETE `path` with {"parcelIds": [id]};
    // a refusal is logged as `failure` and its status, then rethrown), then
    // removes the link from the order. The parcel id is `parcelIdOf` the order
    // as it stands now; without one on the caller's copy (none, or empty) it asks
    // nothing and throws DeliveryNotLinked(`courier`, `missing`).
    QCoro::Task<> cancelParcelThenDetach(Order order,
                                         std::function<std::optional<std::string>(const Order&)> parcelIdOf,
                                         const char* courier, const char* missing, QString path, const char* failure);

private:
    HttpClient& m_client;
};

template <class T>
class DeliveryService : public DeliveryServiceBase {
public:
    DeliveryService(T integration, HttpClient& client)
        : DeliveryServiceBase(client), m_integration(std::move(integration))
    {
    }
    [[nodiscard]] const T& integration() const { return m_integration; }

private:
    T m_integration;
};

}  // namespace selvo
