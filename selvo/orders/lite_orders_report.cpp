#include "selvo/orders/lite_orders_report.h"

#include "selvo/core/model/model_impl.h"

#include <charconv>
#include <vector>

namespace selvo {

namespace {

// The member under `key`, or under `fallback` when that is absent or null.
bool member(simdjson::dom::object object, std::string_view key, std::string_view fallback,
            simdjson::dom::element& out)
{
    if (!object[key].get(out) && !out.is_null())
        return true;
    return !fallback.empty() && !object[fallback].get(out) && !out.is_null();
}

std::string textOf(simdjson::dom::element value)
{
    std::string_view text;
    if (!value.get_string().get(text))
        return std::string(text);
    return Json::fromElement(value).dump();
}

std::int64_t parseInteger(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
        return 0;
    return value;
}

// Null gives 0, numbers are truncated toward zero, anything else is parsed as a
// decimal integer from its text ("12.5" gives 0).
std::int64_t cell(simdjson::dom::element value)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return 0;
    case element_type::INT64:
        return value.get_int64().value_unsafe();
    case element_type::UINT64:
        return Number(value.get_uint64().value_unsafe()).toInt64();
    case element_type::DOUBLE:
        return truncateToInt64(value.get_double().value_unsafe());
    default:
        return parseInteger(textOf(value));
    }
}

std::int64_t cellAt(simdjson::dom::object object, std::string_view key, std::string_view fallback = {})
{
    simdjson::dom::element value;
    return member(object, key, fallback, value) ? cell(value) : 0;
}

LiteOrdersReportRow parseRow(simdjson::dom::element value)
{
    LiteOrdersReportRow row;
    simdjson::dom::array cells;
    simdjson::dom::object fields;
    if (!value.get_array().get(cells)) {
        std::int64_t* targets[] = {&row.completed, &row.cancelled, &row.rest};
        std::size_t i = 0;
        for (simdjson::dom::element c : cells) {
            if (i == 3)
                break;
            *targets[i++] = cell(c);
        }
    } else if (!value.get_object().get(fields)) {
        row.completed = cellAt(fields, "completed");
        row.cancelled = cellAt(fields, "cancelled", "canceled");
        row.rest = cellAt(fields, "rest");
    }
    return row;
}

}  // namespace

LiteOrdersReport LiteOrdersReport::fromJson(simdjson::dom::element element)
{
    LiteOrdersReport report;
    simdjson::dom::object object;
    if (element.get_object().get(object))
        return report;
    simdjson::dom::element value;
    if (member(object, "lastSync", "last_sync", value))
        report.lastSync = textOf(value);
    if (member(object, "lastItemDate", "last_item_date", value))
        report.lastItemDate = textOf(value);
    if (member(object, "totalOrders", "total_orders", value))
        report.totalOrders = cell(value);
    simdjson::dom::array rows;
    if (member(object, "data", "rows", value) && !value.get_array().get(rows)) {
        std::vector<LiteOrdersReportRow> parsed;
        parsed.reserve(rows.size());
        for (simdjson::dom::element row : rows)
            parsed.push_back(parseRow(row));
        report.data = List<LiteOrdersReportRow>(std::move(parsed));
    }
    return report;
}

LiteOrdersReport LiteOrdersReport::fromApiResponse(simdjson::dom::element answer)
{
    simdjson::dom::object object;
    if (answer.get_object().get(object))
        return {};
    simdjson::dom::element lor;
    simdjson::dom::object data;
    simdjson::dom::element dataElement;
    if (object["lor"].get(lor) || lor.is_null()) {
        if (object["data"].get(dataElement) || dataElement.get_object().get(data) || data["lor"].get(lor))
            return {};
    }
    return lor.is_object() ? fromJson(lor) : LiteOrdersReport{};
}

Json LiteOrdersReport::toJson() const { return Json(model::writeModel(*this)); }
std::string LiteOrdersReport::toString() const { return model::textForm(*this); }
std::size_t LiteOrdersReport::hash() const { return model::hashModel(*this); }

Json LiteOrdersReportRow::toJson() const { return Json(model::writeModel(*this)); }
std::string LiteOrdersReportRow::toString() const { return model::textForm(*this); }
std::size_t LiteOrdersReportRow::hash() const { return model::hashModel(*this); }

}  // namespace selvo
