#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// Where a wallet top-up stands; the server moves it on from pending.
enum class DepositStatus { pending, completed, failed, cancelled };

template <>
struct EnumTable<DepositStatus> {
    static constexpr std::string_view typeName = "DepositStatus";
    static constexpr std::array entries = enumEntries("pending", "completed", "failed", "cancelled");
};

}  // namespace selvo
