#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <QString>

#include <optional>

namespace selvo::ui {

enum class ResourceStatus { initial, loading, success, error };

// The search text and the saved filter of a resource list.
struct ResourceFilters final {
    std::optional<QString> searchQuery;  // empty counts as none
    std::optional<SavedFilter> savedFilter;

    // `q` (the search as typed) and `braxo` (the saved query's JSON text), each when set.
    [[nodiscard]] Json toQueryParams() const;
    // A copy; each given argument replaces its field (an inner none clears it).
    [[nodiscard]] ResourceFilters copyWith(std::optional<std::optional<QString>> searchQuery = {},
                                           std::optional<std::optional<SavedFilter>> savedFilter = {}) const;
    bool operator==(const ResourceFilters&) const = default;
};

// One request of a resource list: the page, its size and the other query
// parameters (filters first, then the list's fixed parameters on top).
struct ResourceRequest final {
    int page = 1;
    int limit = 10;
    Json query;
};
[[nodiscard]] ResourceRequest buildResourceRequest(const ResourceFilters& filters, const Json& params, int page,
                                                   int limit);

// Whether a further page may be asked for: items loaded, fewer than the total,
// no load running and no empty page met since the last reset.
[[nodiscard]] bool resourceHasMore(std::optional<std::size_t> loaded, std::int64_t total, bool exhausted);
[[nodiscard]] bool resourceMayLoadMore(std::optional<std::size_t> loaded, std::int64_t total, bool exhausted,
                                       ResourceStatus status);

}  // namespace selvo::ui
