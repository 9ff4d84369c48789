#include "selvo/template_components/lenient_read.h"

#include "selvo/core/json.h"
#include "selvo/core/model/number.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <string_view>
#include <vector>

namespace selvo::lenient {

namespace {

std::string lenientText(simdjson::dom::element item)
{
    using simdjson::dom::element_type;
    switch (item.type()) {
    case element_type::STRING:
        return std::string(item.get_string().value_unsafe());
    case element_type::INT64:
        return std::to_string(item.get_int64().value_unsafe());
    case element_type::UINT64:
        return std::to_string(item.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return formatDouble(item.get_double().value_unsafe());
    case element_type::BOOL:
        return item.get_bool().value_unsafe() ? "true" : "false";
    case element_type::NULL_VALUE:
        return "null";
    case element_type::ARRAY:
    case element_type::OBJECT:
        break;
    }
    return Json::fromElement(item).dump();
}

}  // namespace

List<std::string> textList(simdjson::dom::element value)
{
    simdjson::dom::array items;
    if (value.get_array().get(items))
        return {};
    std::vector<std::string> out;
    out.reserve(items.size());
    for (simdjson::dom::element item : items)
        if (!item.is_null())  // a null element is no text: dropped rather than read as "null"
            out.push_back(lenientText(item));
    return List<std::string>(std::move(out));
}

JsonMap object(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return JsonMap(Json::fromElement(value));
}

std::optional<JsonMap> optionalObject(simdjson::dom::element value)
{
    if (!value.is_object())
        return std::nullopt;
    return JsonMap(Json::fromElement(value));
}

std::optional<DateTime> date(simdjson::dom::element value)
{
    std::string_view text;
    if (value.get_string().get(text) || text.empty())
        return std::nullopt;
    return DateTime::tryParse(text);
}

DateTime dateOrNow(simdjson::dom::element value) { return date(value).value_or(DateTime::nowLocal()); }

}  // namespace selvo::lenient
