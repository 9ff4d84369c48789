#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace selvo {

// A JSON number as a 64-bit whole number: integers as they are (clamped), reals
// truncated toward zero and clamped (NaN gives 0); 0 for anything else. A plain
// conversion of a real beyond the range is undefined.
[[nodiscard]] std::int64_t jsonInt64(const nlohmann::ordered_json& number);

}  // namespace selvo
