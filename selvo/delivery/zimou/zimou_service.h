#pragma once

// The Zimou Express calls of the platform API, each through the hand-over guard
// where it creates parcels, and the `zimou` mark written on an order once its
// parcel exists.

#include "selvo/core/json.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo/orders/order.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

// `data` read as wilayas (communes); a failed call or an unreadable list throws.
QCoro::Task<std::vector<ZimouState>> loadZimouStates(std::string storeId);
QCoro::Task<std::vector<ZimouCity>> loadZimouCities(std::string storeId, std::int64_t wilayaId);

// Writes the `zimou` mark into the metadata the server holds now (only that member
// changes): `PATCH /stores/<s>/orders/<id>`, awaited.
QCoro::Task<> writeZimouMark(Order fresh, std::string tracking);

// One parcel: `POST …/zimou/send` with `body`, 30 s at most; the mark is written
// once the answer is in. Guard outcomes and failures are thrown.
QCoro::Task<Json> sendZimouParcel(Order order, Json body);

// The wilaya of a direct send (a store in silent mode): the order's state as a number 1..58.
[[nodiscard]] std::optional<int> zimouDirectWilaya(const Order& order);
// The body of the direct send; `noName` stands in for an order without a name.
[[nodiscard]] Json zimouDirectBody(const Order& order, int wilaya, const QString& noName);

// The packages of `orders` (same positions) in one `POST …/zimou/sendMany`; any 2xx
// answer is read. Orders named nowhere in the answer are unknown, never resent.
QCoro::Task<BulkHandoverResult> sendZimouPackages(std::string storeId, std::vector<Order> orders,
                                                  std::vector<Json> packages);

// The Zimou parcel of an order: the mark's tracking, "sent" when it has none;
// nothing while the order is not marked sent.
[[nodiscard]] std::optional<std::string> zimouHeldBy(const Order& order);
// A member of a Zimou answer as text: a text as it is (not trimmed), a number
// as JSON writes it; nothing for an empty text or any other value.
[[nodiscard]] std::optional<std::string> zimouText(const Json& entry, std::string_view key);
// The tracking of a created entry: tracking_id, else id, else tracking_code.
[[nodiscard]] std::optional<std::string> zimouTrackingOf(const Json& entry);
// "2026-05-01T10:00:00.123" (+ microseconds only when not zero; QDateTime has none).
[[nodiscard]] std::string zimouSentAt(const QDateTime& local);
[[nodiscard]] Json zimouMark(const std::string& tracking, const QDateTime& now);
// The order's metadata with only `zimou` set (replaced in place, else appended).
[[nodiscard]] Json zimouMarkedMetadata(const Json& metadata, const Json& mark);

}  // namespace selvo
