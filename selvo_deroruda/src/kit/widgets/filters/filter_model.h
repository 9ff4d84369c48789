#pragma once

#include "braxo/api_query.h"
#include "selvo/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

// The kind of value a filterable field holds; it picks the operations and the
// value input of a condition row. Never written to JSON.
enum class FilterFieldType { text, number, date, dateTime, select, multiSelect, boolean };

[[nodiscard]] bool isListOperation(braxo::QueryOperation operation);

// One condition of the filter builder; any part may be missing while editing.
struct FilterCondition final {
    std::optional<std::string> field;
    std::optional<braxo::QueryOperation> operation;
    std::optional<Json> value;                 // every operation but inList / notIn
    std::optional<std::vector<Json>> values;   // inList / notIn

    bool operator==(const FilterCondition&) const = default;

    // Throws selvo::JsonReadError when a member has the wrong kind; an unknown
    // operation name reads as equals.
    [[nodiscard]] static FilterCondition fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] std::optional<braxo::ApiQueryFilter> toApiQueryFilter() const;
    // "status inList a, b", or "Invalid condition".
    [[nodiscard]] std::string toString() const;

    // Reads what the user typed into the value input for the current operation.
    void readTypedText(const QString& text);
};

// A node of the filter tree: conditions and nested groups joined by and / or.
struct FilterGroup final {
    bool isAnd = true;
    std::vector<FilterCondition> filters;
    std::vector<FilterGroup> groups;

    bool operator==(const FilterGroup&) const = default;

    [[nodiscard]] static FilterGroup fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] bool isEmpty() const { return filters.empty() && groups.empty(); }
    [[nodiscard]] bool hasValidConditions() const;
    // Invalid conditions, and nested groups without any valid one, are left out.
    [[nodiscard]] braxo::ApiQueryFilteringGroup toFilteringGroup() const;
};

// The query of a builder's root group; none when nothing in it is valid.
[[nodiscard]] std::optional<braxo::ApiQuery> buildQuery(const FilterGroup& root);

// The text form of a condition operand: a text as it is, anything else as JSON.
[[nodiscard]] std::string operandText(const Json& value);

}  // namespace selvo::ui
