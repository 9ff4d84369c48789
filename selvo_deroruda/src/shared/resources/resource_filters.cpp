#include "selvo_deroruda/src/shared/resources/resource_filters.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

Json ResourceFilters::toQueryParams() const
{
    Json params = Json::object();
    if (searchQuery && !searchQuery->isEmpty())
        params = params.with("q", searchQuery->toStdString());
    if (savedFilter)
        params = params.with("braxo", savedFilter->queryJson.dump());
    return params;
}

ResourceFilters ResourceFilters::copyWith(std::optional<std::optional<QString>> search,
                                          std::optional<std::optional<SavedFilter>> saved) const
{
    ResourceFilters copy = *this;
    if (search)
        copy.searchQuery = *search;
    if (saved)
        copy.savedFilter = *saved;
    return copy;
}

ResourceRequest buildResourceRequest(const ResourceFilters& filters, const Json& params, int page, int limit)
{
    ResourceRequest request{.page = page, .limit = limit, .query = filters.toQueryParams()};
    if (!params.isObject())
        return request;
    for (const auto& [key, value] : params->items()) {
        // A fixed page or limit replaces the counters; they travel as the list's own arguments.
        if ((key == "page" || key == "limit") && value.is_number_integer()) {
            (key == "page" ? request.page : request.limit) = value.get<int>();
            continue;
        }
        request.query = request.query.with(key, Json(value));
    }
    return request;
}

bool resourceHasMore(std::optional<std::size_t> loaded, std::int64_t total, bool exhausted)
{
    return loaded && !exhausted && static_cast<std::int64_t>(*loaded) < total;
}

bool resourceMayLoadMore(std::optional<std::size_t> loaded, std::int64_t total, bool exhausted, ResourceStatus status)
{
    return status != ResourceStatus::loading && resourceHasMore(loaded, total, exhausted);
}

}  // namespace selvo::ui
