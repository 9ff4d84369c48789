#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace selvo {

// Where an order is delivered: the customer's address, a desk or relay point, or
// the merchant's store or branch.
enum class ShippingType { home, pickup, store };

template <>
struct EnumTable<ShippingType> {
    static constexpr std::string_view typeName = "ShippingType";
    static constexpr std::array entries = enumEntries("home", "pickup", "store");
};

// Tolerant reading of legacy and courier spellings ("desk", " Relay ", "branch");
// anything unknown, empty or not text gives home. Never fails.
[[nodiscard]] ShippingType shippingTypeFromText(std::string_view text);
[[nodiscard]] ShippingType shippingTypeFromJson(simdjson::dom::element value);

}  // namespace selvo
