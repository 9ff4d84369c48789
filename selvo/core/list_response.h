#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace selvo {

// One page of models: the items in the answer's order, with the page counts the
// answer gave (none for a bare list).
template <typename M>
struct ListResponse final {
    std::vector<M> data;
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> currentPage;
    std::optional<std::int64_t> perPage;

    bool operator==(const ListResponse&) const = default;
};

}  // namespace selvo
