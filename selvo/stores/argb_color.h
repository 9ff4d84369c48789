#pragma once

#include <cstdint>

namespace selvo {

// A 32-bit ARGB colour (alpha in the top byte). Held wider than 32 bits so that
// opaque colours such as 0xFF4CAF50 stay positive.
using ArgbColor = std::int64_t;

}  // namespace selvo
