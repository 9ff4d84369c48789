#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

enum class ShippingPriceStatus { draft, published };

template <>
struct EnumTable<ShippingPriceStatus> {
    static constexpr std::string_view typeName = "ShippingPriceStatus";
    static constexpr std::array entries = enumEntries("draft", "published");
};

}  // namespace selvo
