#pragma once

// Reading list answers; include only from .cpp files (pulls in simdjson).

#include "selvo/core/errors.h"
#include "selvo/core/list_response.h"
#include "selvo/core/model/json_map.h"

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

}  // namespace detail

// Reads a bare JSON list, or an object with `data` (a list) and `meta` (required,
// with optional integer `total`, `currentPage`, `perPage`). `reader` reads one item.
template <typename M, typename Reader>
ListResponse<M> readListResponse(simdjson::dom::element answer, Reader&& reader)
{
    ListResponse<M> out;
    simdjson::dom::array items;
    if (answer.is_array()) {
        items = answer.get_array().value_unsafe();
    } else if (answer.is_object()) {
        const simdjson::dom::object object = answer.get_object().value_unsafe();
        simdjson::dom::element data;
        if (object["data"].get(data) != simdjson::SUCCESS || !data.is_array())
            throw JsonReadError("ListResponse.data must be a list");
        items = data.get_array().value_unsafe();
        simdjson::dom::element metaValue;
        if (object["meta"].get(metaValue) != simdjson::SUCCESS || !metaValue.is_object())
            throw JsonReadError("ListResponse.meta must be an object");
        const simdjson::dom::object meta = metaValue.get_object().value_unsafe();
        out.total = detail::metaCount(meta, "total");
        out.currentPage = detail::metaCount(meta, "currentPage");
        out.perPage = detail::metaCount(meta, "perPage");
    } else {
        throw JsonReadError("A list answer must be a JSON list or object");
    }
    // Each item is built in its place in the list, not moved in from a copy.
    struct InPlace {
        Reader& reader;
        simdjson::dom::element item;
        operator M() const { return reader(item); }  // NOLINT(google-explicit-constructor)
    };
    out.data.reserve(items.size());
    const JsonMap::ReadScope maps;  // the items' maps share blocks
    for (simdjson::dom::element item : items)
        out.data.emplace_back(InPlace{reader, item});
    return out;
}

}  // namespace selvo
