#pragma once

#include "selvo/core/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace selvo {

// The answer of a bulk send: created, refused and passed-over orders, one object
// per order. `unknown` and `notRecorded` come from the hand-over guard: orders whose
// outcome is not known (a parcel may exist) and orders created at the courier whose
// order update failed (a retry records them without sending again).
struct DeliveryBulkSendApiResult final {
    std::vector<Json> created;
    std::vector<Json> failed;
    std::vector<Json> skipped;
    std::vector<Json> unknown;
    std::vector<Json> notRecorded;

    // Reads data.created, data.failed and data.skipped of a bulk answer.
    [[nodiscard]] static DeliveryBulkSendApiResult fromHttpBody(const Json& body);
    bool operator==(const DeliveryBulkSendApiResult&) const = default;
};

// The server's generic text for a refused order ("sending failed"): as a
// refused entry's first line it says nothing, and the entry's details are told.
inline constexpr const char* kDeliveryBulkServerFailedMessage = "فشل الإرسال";

// One refused order, read from a failed entry.
struct DeliveryBulkFailedItem final {
    std::string message;  // empty: the entry gives no message
    std::optional<std::string> error;
    std::optional<std::map<std::string, std::vector<std::string>>> fields;
    std::optional<Json> details;

    // Nothing for a value that is not an object or an empty object.
    [[nodiscard]] static std::optional<DeliveryBulkFailedItem> tryParse(const Json& raw);
    [[nodiscard]] std::string effectiveMessage() const;
    bool operator==(const DeliveryBulkFailedItem&) const = default;
};

[[nodiscard]] DeliveryBulkFailedItem deliveryBulkFailedItemFromMap(const Json& map);
// The lines to show for one refused order, joined by "\n"; nothing when the
// entry says nothing (the app words its own "sending failed").
[[nodiscard]] std::optional<std::string> deliveryBulkFailedUserMessage(const DeliveryBulkFailedItem& item);

// The list member of an object as copied objects; anything else gives an empty list.
[[nodiscard]] std::vector<Json> deliveryObjectRows(const Json& object, std::string_view key);
// A JSON value as plain text: texts as they are, other values in JSON form.
[[nodiscard]] std::string deliveryText(const Json& value);

}  // namespace selvo
