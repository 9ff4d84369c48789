#include "braxo/api_query.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <array>

namespace braxo {

namespace {

constexpr std::array<std::string_view, 27> kOperationNames{
    "equals",      "notEquals",   "greaterThan", "lessThan",   "greaterOrEqual", "lessOrEqual", "inList",
    "notIn",       "any",         "all",         "contains",   "containsAny",    "containsAll", "notContains",
    "startsWith",  "endsWith",    "length",      "indexOf",    "substring",      "toLower",     "toUpper",
    "like",        "search",      "datePart",    "mathOp",     "isNull",         "isNotNull"};

// Trees come from saved filters and the builder; a depth bound keeps a corrupt
// saved value from overflowing the stack.
constexpr int kMaxDepth = 64;

ApiQueryFilteringGroup readGroup(const Json& json, int depth)
{
    if (depth > kMaxDepth)
        throw selvo::JsonReadError("Query groups are nested too deeply");
    if (!json.isObject())
        throw selvo::JsonReadError("A query group must be an object");
    const Json condition = json["condition"];
    const auto parsed = condition.isString() ? conditionFromWire(condition->get<std::string>()) : std::nullopt;
    if (!parsed)
        throw selvo::JsonReadError("Unknown query group condition " + condition.dump());
    ApiQueryFilteringGroup group{*parsed, {}, {}};
    const Json filters = json["filters"];
    for (std::size_t i = 0; i < filters.size() && filters.isArray(); ++i)
        group.filters.push_back(ApiQueryFilter::fromJson(filters.at(i)));
    const Json groups = json["groups"];
    for (std::size_t i = 0; i < groups.size() && groups.isArray(); ++i)
        group.groups.push_back(readGroup(groups.at(i), depth + 1));
    return group;
}

}  // namespace

std::string_view wireName(QueryOperation operation) { return kOperationNames[static_cast<std::size_t>(operation)]; }

std::string_view wireName(FilterConditionType condition)
{
    return condition == FilterConditionType::And ? "and" : "or";
}

std::optional<QueryOperation> queryOperationFromWire(std::string_view text)
{
    for (std::size_t i = 0; i < kOperationNames.size(); ++i)
        if (kOperationNames[i] == text)
            return static_cast<QueryOperation>(i);
    return std::nullopt;
}

std::optional<FilterConditionType> conditionFromWire(std::string_view text)
{
    if (text == "and")
        return FilterConditionType::And;
    if (text == "or")
        return FilterConditionType::Or;
    return std::nullopt;
}

std::string toString(QueryOperation operation) { return "QueryOperation." + std::string(wireName(operation)); }
std::string toString(FilterConditionType condition) { return "FilterConditionType." + std::string(wireName(condition)); }

const std::vector<QueryOperation>& allQueryOperations()
{
    static const std::vector<QueryOperation> all = [] {
        std::vector<QueryOperation> out;
        for (std::size_t i = 0; i < kOperationNames.size(); ++i)
            out.push_back(static_cast<QueryOperation>(i));
        return out;
    }();
    return all;
}

Json ApiQueryFilter::toJson() const
{
    selvo::OrderedJson out = {{"field", field}, {"operation", std::string(wireName(operation))}};
    if (value)
        out["value"] = value->value();
    if (values && !values->empty()) {
        selvo::OrderedJson list = selvo::OrderedJson::array();
        for (const auto& v : *values)
            list.push_back(v.value());
        out["values"] = std::move(list);
    }
    return Json(std::move(out));
}

ApiQueryFilter ApiQueryFilter::fromJson(const Json& json)
{
    if (!json.isObject() || !json["field"].isString() || !json["operation"].isString())
        throw selvo::JsonReadError("A query filter needs a text field and operation");
    const auto operation = queryOperationFromWire(json["operation"]->get<std::string>());
    if (!operation)
        throw selvo::JsonReadError("Unknown query operation " + json["operation"].dump());
    ApiQueryFilter filter{json["field"]->get<std::string>(), *operation, std::nullopt, std::nullopt};
    if (json.contains("value"))
        filter.value = json["value"];
    if (json["values"].isArray()) {
        std::vector<Json> values;
        for (std::size_t i = 0; i < json["values"].size(); ++i)
            values.push_back(json["values"].at(i));
        filter.values = std::move(values);
    }
    return filter;
}

Json ApiQueryFilteringGroup::toJson() const
{
    selvo::OrderedJson out = {{"condition", std::string(wireName(condition))}};
    if (!filters.empty()) {
        selvo::OrderedJson list = selvo::OrderedJson::array();
        for (const auto& filter : filters)
            list.push_back(filter.toJson().value());
        out["filters"] = std::move(list);
    }
    if (!groups.empty()) {
        selvo::OrderedJson list = selvo::OrderedJson::array();
        for (const auto& group : groups)
            list.push_back(group.toJson().value());
        out["groups"] = std::move(list);
    }
    return Json(std::move(out));
}

ApiQueryFilteringGroup ApiQueryFilteringGroup::fromJson(const Json& json) { return readGroup(json, 0); }

Json ApiQuery::toJson() const { return Json::object({{"filtering", filtering.toJson()}}); }

ApiQuery ApiQuery::fromJson(const Json& json)
{
    if (!json.isObject())
        throw selvo::JsonReadError("A query must be an object");
    return {ApiQueryFilteringGroup::fromJson(json["filtering"])};
}

std::string ApiQuery::toQueryValue() const { return toJson().dump(); }

ApiQueryFilteringGroup and_(std::vector<ApiQueryFilter> filters, std::vector<ApiQueryFilteringGroup> groups)
{
    return {FilterConditionType::And, std::move(filters), std::move(groups)};
}

ApiQueryFilteringGroup or_(std::vector<ApiQueryFilter> filters, std::vector<ApiQueryFilteringGroup> groups)
{
    return {FilterConditionType::Or, std::move(filters), std::move(groups)};
}

}  // namespace braxo
