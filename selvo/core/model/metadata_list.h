#pragma once

// Metadata readers: a list of records kept under one key of a metadata map.
// Brings simdjson.h: include in .cpp files only.

#include "selvo/core/model/json_map.h"
#include "selvo/core/model/list.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/read.h"

#include <string_view>
#include <vector>

namespace selvo::model {

// Absent or null gives an empty list; otherwise the value must be a list of objects,
// each read with E::fromJson in stored order. `owner` names the reader for failures
// ("Order.history").
template <class E>
List<E> readMetadataList(const JsonMap& metadata, std::string_view key, std::string_view owner)
{
    const Json value = metadata[key];
    if (value.isNull())
        return {};
    ParserLease lease;
    const simdjson::dom::element root = lease.parse(value.dump());
    const Where where{nullptr, owner};
    simdjson::dom::array items;
    if (root.get_array().get(items))
        failType(where, "a list", root);
    std::vector<E> out;
    out.reserve(items.size());
    std::size_t index = 0;
    for (simdjson::dom::element item : items) {
        const Where at{&where, {}, index++, true};
        readValue(item, out.emplace_back(), at);
    }
    return List<E>(std::move(out));
}

}  // namespace selvo::model
