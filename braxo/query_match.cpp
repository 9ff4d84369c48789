#include "braxo/query_match.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace braxo {

namespace {

using selvo::OrderedJson;

std::string camelCase(std::string_view name)
{
    std::string out;
    bool upper = false;
    for (const char c : name) {
        if (c == '_') {
            upper = !out.empty();
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

const OrderedJson* member(const OrderedJson& object, std::string_view name)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(name);
    if (it == object.end())
        it = object.find(camelCase(name));
    return it == object.end() ? nullptr : &*it;
}

OrderedJson fieldOf(const OrderedJson& record, std::string_view field)
{
    const OrderedJson* at = &record;
    for (std::size_t start = 0;;) {
        const std::size_t dot = field.find('.', start);
        at = member(*at, field.substr(start, dot == std::string_view::npos ? field.npos : dot - start));
        if (!at)
            return nullptr;
        if (dot == std::string_view::npos)
            return *at;
        start = dot + 1;
    }
}

std::optional<double> numberOf(const OrderedJson& value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

// -1, 0 or 1; none when the two do not compare.
std::optional<int> compare(const OrderedJson& left, const OrderedJson& right)
{
    const auto sign = [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (left.is_null() || right.is_null())
        return std::nullopt;
    if (left.is_boolean() && right.is_boolean())
        return sign(left.get<bool>(), right.get<bool>());
    if (left.is_number() || right.is_number()) {
        const auto a = numberOf(left);
        const auto b = numberOf(right);
        return a && b ? std::optional<int>(sign(*a, *b)) : std::nullopt;
    }
    if (left.is_string() && right.is_string())
        return sign(left.get_ref<const std::string&>(), right.get_ref<const std::string&>());
    return left == right ? std::optional<int>(0) : std::nullopt;
}

std::string lowered(const OrderedJson& value)
{
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool passes(const OrderedJson& record, const ApiQueryFilter& filter)
{
    const OrderedJson actual = fieldOf(record, filter.field);
    const OrderedJson expected = filter.value ? filter.value->value() : OrderedJson();
    std::vector<OrderedJson> values;
    if (filter.values)
        for (const Json& v : *filter.values)
            values.push_back(v.value());
    else if (expected.is_array())
        values.assign(expected.begin(), expected.end());
    const std::optional<int> order = compare(actual, expected);
    const auto inList = [&] {
        return std::any_of(values.begin(), values.end(), [&](const OrderedJson& v) { return compare(actual, v) == 0; });
    };
    const auto text = [&] { return lowered(actual); };
    const std::string needle = expected.is_null() ? std::string() : lowered(expected);
    switch (filter.operation) {
    case QueryOperation::Equals: return order == 0;
    case QueryOperation::NotEquals: return order != 0;
    case QueryOperation::GreaterThan: return order == 1;
    case QueryOperation::LessThan: return order == -1;
    case QueryOperation::GreaterOrEqual: return order && *order >= 0;
    case QueryOperation::LessOrEqual: return order && *order <= 0;
    case QueryOperation::InList:
    case QueryOperation::Any: return inList();
    case QueryOperation::NotIn: return !inList();
    case QueryOperation::Contains:
    case QueryOperation::Like:
    case QueryOperation::Search: return !actual.is_null() && text().find(needle) != std::string::npos;
    case QueryOperation::NotContains: return actual.is_null() || text().find(needle) == std::string::npos;
    case QueryOperation::StartsWith: return !actual.is_null() && text().starts_with(needle);
    case QueryOperation::EndsWith: return !actual.is_null() && text().ends_with(needle);
    case QueryOperation::IsNull: return actual.is_null();
    case QueryOperation::IsNotNull: return !actual.is_null();
    default: return true;
    }
}

bool passes(const OrderedJson& record, const ApiQueryFilteringGroup& group)
{
    const bool all = group.condition == FilterConditionType::And;
    if (group.filters.empty() && group.groups.empty())
        return true;
    for (const ApiQueryFilter& filter : group.filters)
        if (passes(record, filter) != all)
            return !all;
    for (const ApiQueryFilteringGroup& nested : group.groups)
        if (passes(record, nested) != all)
            return !all;
    return all;
}

}  // namespace

bool matches(const Json& record, const ApiQueryFilteringGroup& group)
{
    return passes(record.value(), group);
}

bool matches(const Json& record, const ApiQuery& query)
{
    return matches(record, query.filtering);
}

}  // namespace braxo
