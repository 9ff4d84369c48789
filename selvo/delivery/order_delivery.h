#pragma once

// Read-only views of an order's delivery link (metadata "delivery" = {status,
// service, payload}), one small group per courier, and the product-text cleaner.

#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace selvo {

struct Order;

namespace courier {
inline constexpr std::string_view ecotrack = "ecotrack";
inline constexpr std::string_view yalidine = "yalidine";
inline constexpr std::string_view zrexpress = "zrexpress";
inline constexpr std::string_view mdmExpress = "mdmExpress";
inline constexpr std::string_view maystroDelivery = "maystroDelivery";
inline constexpr std::string_view noest = "noest";
inline constexpr std::string_view procolis = "procolis";
inline constexpr std::string_view zimou = "zimou";
inline constexpr std::string_view ecomanager = "ecomanager";
}  // namespace courier

// metadata.delivery when it is an object whose "service" is `service`; nothing when
// it is absent or null. A delivery that is not an object is a JsonReadError.
[[nodiscard]] std::optional<Json> courierDeliveryData(const Order& order, std::string_view service);
// One text member of the data's payload; nothing when absent or null; a member of
// another kind is a JsonReadError.
[[nodiscard]] std::optional<std::string> deliveryPayloadText(const std::optional<Json>& data, std::string_view member);

// metadata.delivery of any courier.
[[nodiscard]] std::optional<Json> deliveryData(const Order& order);

// A hand-over marked beside the delivery link: metadata.<key> (Zimou's, which the app
// writes; Ecomanager's and OrderDZ's, which the platform writes) with status "sent".
[[nodiscard]] std::optional<Json> sentMark(const Order& order, std::string_view key);

// The courier that holds an order: the one its delivery link names, else Zimou or
// Ecomanager by their marks; its key, its name as it is shown (the key for a courier
// not known here) and its parcel id when it shows one.
struct DeliveryHolder final {
    std::string key;
    std::string name;
    std::optional<std::string> parcelId;
};
// None without a link or a mark, or with a link that is not an object naming its service.
[[nodiscard]] std::optional<DeliveryHolder> deliveryHolder(const Order& order);

[[nodiscard]] std::optional<Json> ecotrackData(const Order& order);
[[nodiscard]] std::optional<std::string> ecotrackTrackingId(const Order& order);

[[nodiscard]] std::optional<Json> yalidineData(const Order& order);
[[nodiscard]] std::optional<std::string> yalidineTrackingId(const Order& order);
[[nodiscard]] std::optional<std::string> yalidineTicket(const Order& order);

[[nodiscard]] std::optional<Json> zrexpressData(const Order& order);
[[nodiscard]] std::optional<std::string> zrexpressParcelId(const Order& order);
// Falls back to the order's trackingCode when the payload has none (or empty text).
[[nodiscard]] std::optional<std::string> zrexpressTrackingNumber(const Order& order);

[[nodiscard]] std::optional<Json> maystroData(const Order& order);
[[nodiscard]] std::optional<std::string> maystroDeliveryOrderId(const Order& order);
[[nodiscard]] std::optional<std::string> maystroTrackingNumber(const Order& order);

// A delivery that is not an object counts as absent here.
[[nodiscard]] std::optional<Json> mdmExpressData(const Order& order);
[[nodiscard]] std::optional<std::string> mdmExpressTrackingId(const Order& order);

[[nodiscard]] std::optional<Json> noestData(const Order& order);
[[nodiscard]] std::optional<std::string> noestTrackingId(const Order& order);

[[nodiscard]] std::optional<Json> procolisData(const Order& order);
[[nodiscard]] std::optional<Json> zimouData(const Order& order);
// metadata.ecomanager when present and not null.
[[nodiscard]] std::optional<Json> ecomanagerData(const Order& order);

// Deletes emoji, pictographs, symbol blocks, variation selectors, zero-width
// characters and the byte-order mark, folds white-space runs into one space, trims.
[[nodiscard]] std::string removeEmojis(std::string_view text);

}  // namespace selvo
