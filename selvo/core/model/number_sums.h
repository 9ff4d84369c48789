#pragma once

#include "selvo/core/model/number.h"

#include <cstdint>

namespace selvo {

// Sums and differences of figures a server sent: one near the 64-bit edge
// does not wrap (defined in number.cpp).

// a + b held to the 64-bit range.
[[nodiscard]] std::int64_t clampedSum(std::int64_t a, std::int64_t b);
// a + b and a − b, whole while both are and the result fits in 64 bits, else as reals.
[[nodiscard]] Number numberSum(const Number& a, const Number& b);
[[nodiscard]] Number numberDifference(const Number& a, const Number& b);

}  // namespace selvo
