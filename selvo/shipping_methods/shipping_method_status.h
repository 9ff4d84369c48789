#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

enum class ShippingMethodStatus { draft, published, archived };

// Who can use a shipping method ("private" and "public" on the wire).
enum class ShippingMethodPolicy { private_, public_ };

template <>
struct EnumTable<ShippingMethodStatus> {
    static constexpr std::string_view typeName = "ShippingMethodStatus";
    static constexpr std::array entries = enumEntries("draft", "published", "archived");
};

template <>
struct EnumTable<ShippingMethodPolicy> {
    static constexpr std::string_view typeName = "ShippingMethodPolicy";
    static constexpr std::array entries = enumEntries("private", "public");
};

}  // namespace selvo
