#pragma once

#include <cstdint>

namespace selvo {

// Whether `currentPage` pages of `perPage` items hold fewer than `total`, so
// another page follows. A server's counts may be any numbers: a product beyond
// 64 bits is past (or, negative, before) any total rather than an overflow.
[[nodiscard]] constexpr bool pagesEndBefore(std::int64_t currentPage, std::int64_t perPage, std::int64_t total)
{
    std::int64_t shown = 0;
    if (__builtin_mul_overflow(currentPage, perPage, &shown))
        return (currentPage < 0) != (perPage < 0);
    return shown < total;
}

}  // namespace selvo
