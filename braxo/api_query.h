#pragma once

#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace braxo {

using selvo::Json;

enum class FilterConditionType { And, Or };

enum class QueryOperation {
    Equals,
    NotEquals,
    GreaterThan,
    LessThan,
    GreaterOrEqual,
    LessOrEqual,
    InList,
    NotIn,
    Any,
    All,
    Contains,
    ContainsAny,
    ContainsAll,
    NotContains,
    StartsWith,
    EndsWith,
    Length,
    IndexOf,
    Substring,
    ToLower,
    ToUpper,
    Like,
    Search,
    DatePart,
    MathOp,
    IsNull,
    IsNotNull,
};

[[nodiscard]] std::string_view wireName(QueryOperation operation);
[[nodiscard]] std::string_view wireName(FilterConditionType condition);
// Exact match against the wire names; none for anything else.
[[nodiscard]] std::optional<QueryOperation> queryOperationFromWire(std::string_view text);
[[nodiscard]] std::optional<FilterConditionType> conditionFromWire(std::string_view text);
[[nodiscard]] std::string toString(QueryOperation operation);        // "QueryOperation.equals"
[[nodiscard]] std::string toString(FilterConditionType condition);   // "FilterConditionType.and"
[[nodiscard]] const std::vector<QueryOperation>& allQueryOperations();

// One condition on a field.
struct ApiQueryFilter final {
    std::string field;
    QueryOperation operation = QueryOperation::Equals;
    std::optional<Json> value;
    std::optional<std::vector<Json>> values;

    bool operator==(const ApiQueryFilter&) const = default;
    [[nodiscard]] Json toJson() const;
    // Throws selvo::JsonReadError for an unknown operation or a malformed filter.
    [[nodiscard]] static ApiQueryFilter fromJson(const Json& json);
};

// A group of conditions and nested groups joined by `condition`.
struct ApiQueryFilteringGroup final {
    FilterConditionType condition = FilterConditionType::And;
    std::vector<ApiQueryFilter> filters;
    std::vector<ApiQueryFilteringGroup> groups;

    bool operator==(const ApiQueryFilteringGroup&) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ApiQueryFilteringGroup fromJson(const Json& json);
};

// The root of a query tree.
struct ApiQuery final {
    ApiQueryFilteringGroup filtering;

    bool operator==(const ApiQuery&) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ApiQuery fromJson(const Json& json);
    // The value of the `braxo` query parameter: the JSON text of the tree.
    [[nodiscard]] std::string toQueryValue() const;
};

[[nodiscard]] ApiQueryFilteringGroup and_(std::vector<ApiQueryFilter> filters, std::vector<ApiQueryFilteringGroup> groups = {});
[[nodiscard]] ApiQueryFilteringGroup or_(std::vector<ApiQueryFilter> filters, std::vector<ApiQueryFilteringGroup> groups = {});

}  // namespace braxo
