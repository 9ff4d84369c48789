#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

enum class StoreInviteStatus { pending, accepted, revoked, expired };

template <>
struct EnumTable<StoreInviteStatus> {
    static constexpr std::string_view typeName = "StoreInviteStatus";
    static constexpr std::array entries = enumEntries("pending", "accepted", "revoked", "expired");
};

}  // namespace selvo
