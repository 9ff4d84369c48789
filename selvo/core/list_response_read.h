#pragma once

// Reading list answers; include only from .cpp files (pulls in simdjson).

#include "selvo/core/errors.h"
#include "selvo/core/list_response.h"

#include <simdjson.h>

#include <string>

namespace selvo {

namespace detail {

inline std::optional<std::int64_t> metaCount(simdjson::dom::object meta, const char* key)
{
    simdjson::dom::element value;
    if (meta[key].get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    if (value.is_int64())
        return value.get_int64().value_unsafe();
    if (value.is_uint64())
        return static_cast<std::int64_t>(value.get_uint64().value_unsafe());
    throw JsonReadError(std::string("ListResponse.meta.") + key + " must be an integer");
}

// The items of a list answer: a bare JSON list, or an object with `data` (a list)
// and `meta` (required, with optional integer `total`, `currentPage`, `perPage`,
// which go into `out`).
template <typename M>
simdjson::dom::array listItems(simdjson::dom::element answer, ListResponse<M>& out)
{
    if (answer.is_array())
        return answer.get_array().value_unsafe();
    if (!answer.is_object())
        throw JsonReadError("A list answer must be a JSON list or object");
    const simdjson::dom::object object = answer.get_object().value_unsafe();
    simdjson::dom::element data;
    if (object["data"].get(data) != simdjson::SUCCESS || !data.is_array())
        throw JsonReadError("ListResponse.data must be a list");
    simdjson::dom::element metaValue;
    if (object["meta"].get(metaValue) != simdjson::SUCCESS || !metaValue.is_object())
        throw JsonReadError("ListResponse.meta must be an object");
    const simdjson::dom::object meta = metaValue.get_object().value_unsafe();
    out.total = metaCount(meta, "total");
    out.currentPage = metaCount(meta, "currentPage");
    out.perPage = metaCount(meta, "perPage");
    return data.get_array().value_unsafe();
}

}  // namespace detail

// Reads a list answer (see detail::listItems); `reader` reads one item, and an
// item it cannot read fails the whole list.
template <typename M, typename Reader>
ListResponse<M> readListResponse(simdjson::dom::element answer, Reader&& reader)
{
    ListResponse<M> out;
    const simdjson::dom::array items = detail::listItems(answer, out);
    out.data.reserve(items.size());
    for (simdjson::dom::element item : items)
        out.data.push_back(reader(item));
    return out;
}

// As readListResponse, but an item that `reader` cannot read (JsonReadError) is
// left out and handed to `skipped(item, error)`; the others keep their order.
// The envelope itself is read as strictly.
template <typename M, typename Reader, typename Skipped>
ListResponse<M> readListResponseSkipping(simdjson::dom::element answer, Reader&& reader, Skipped&& skipped)
{
    ListResponse<M> out;
    const simdjson::dom::array items = detail::listItems(answer, out);
    out.data.reserve(items.size());
    for (simdjson::dom::element item : items) {
        try {
            out.data.push_back(reader(item));
        } catch (const JsonReadError& error) {
            skipped(item, error);
        }
    }
    return out;
}

}  // namespace selvo
