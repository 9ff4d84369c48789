#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// Where a feedback stands on the server.
enum class FeedbackStatus { pending, review, resolved, rejected };

enum class FeedbackPriority { low, medium, high, critical };

template <>
struct EnumTable<FeedbackStatus> {
    static constexpr std::string_view typeName = "FeedbackStatus";
    static constexpr std::array entries = enumEntries("pending", "review", "resolved", "rejected");
};

template <>
struct EnumTable<FeedbackPriority> {
    static constexpr std::string_view typeName = "FeedbackPriority";
    static constexpr std::array entries = enumEntries("low", "medium", "high", "critical");
};

}  // namespace selvo
