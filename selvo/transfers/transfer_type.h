#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// The kind of a wallet ledger entry.
enum class TransferType { deposit, userTransfer, aiGeneration, refund, adjustment };

template <>
struct EnumTable<TransferType> {
    static constexpr std::string_view typeName = "TransferType";
    static constexpr std::array entries = std::array<EnumEntry, 5>{{
        {"deposit", "deposit"},
        {"userTransfer", "user_transfer"},
        {"aiGeneration", "ai_generation"},
        {"refund", "refund"},
        {"adjustment", "adjustment"},
    }};
};

}  // namespace selvo
