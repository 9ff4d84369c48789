#pragma once

// The Zimou Express calls of the platform API, each through the hand-over guard
// where it creates parcels.

#include "selvo/core/json.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo/orders/order.h"

#include <QCoroTask>

#include <string>
#include <vector>

namespace selvo::ui {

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

}  // namespace selvo::ui
