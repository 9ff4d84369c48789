#pragma once

// How the inspector edits one prop: a closed family of eleven tools, built
// from a prop definition ("tool", "toolOptions", "selectOptions").

#include "selvo/core/model/model.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::template_doc {

struct PropToolNone final {
    bool operator==(const PropToolNone&) const = default;
};
struct PropToolSlider final {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    bool operator==(const PropToolSlider&) const = default;
};
struct PropToolRange final {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    bool operator==(const PropToolRange&) const = default;
};
struct PropToolSelect final {
    List<Json> options;  // raw, read by parseSelectToolOptions
    bool operator==(const PropToolSelect&) const = default;
};
struct PropToolColor final {
    bool operator==(const PropToolColor&) const = default;
};
struct PropToolCode final {
    std::string lang = "html";
    bool operator==(const PropToolCode&) const = default;
};
struct PropToolImage final {
    bool operator==(const PropToolImage&) const = default;
};
struct PropToolDate final {
    bool operator==(const PropToolDate&) const = default;
};
struct PropToolDateTime final {
    bool operator==(const PropToolDateTime&) const = default;
};
struct PropToolTime final {
    bool operator==(const PropToolTime&) const = default;
};
struct PropToolCustomComponentCode final {
    bool operator==(const PropToolCustomComponentCode&) const = default;
};

class PropTool final {
public:
    // In the order of the alternatives.
    enum class Kind { none, slider, range, select, color, code, image, date, datetime, time, customComponentCode };
    using Value = std::variant<PropToolNone, PropToolSlider, PropToolRange, PropToolSelect, PropToolColor, PropToolCode,
                               PropToolImage, PropToolDate, PropToolDateTime, PropToolTime, PropToolCustomComponentCode>;

    PropTool() = default;
    template <class T>
        requires std::is_constructible_v<Value, T>
    PropTool(T tool) : m_value(std::move(tool))  // NOLINT(google-explicit-constructor)
    {
    }

    // `tool` is the definition's "tool" (an object, a name, or anything else);
    // names compare in any letter case. Throws JsonReadError for a
    // "toolOptions" that is not an object, or options that are not lists.
    [[nodiscard]] static PropTool parse(const Json& tool, const Json& definition);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(m_value.index()); }
    template <class T>
    [[nodiscard]] const T* as() const
    {
        return std::get_if<T>(&m_value);
    }
    [[nodiscard]] const Value& value() const { return m_value; }

    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PropTool&) const = default;

private:
    Value m_value;
};

struct SelectOptionEntry final {
    std::string value;
    std::string label;
    bool operator==(const SelectOptionEntry&) const = default;
    [[nodiscard]] std::string toString() const;  // SelectOptionEntry(value, label)
};

// Texts as they are, numbers and other values as their text; objects by
// "value" (skipped without one) and "label", else "name", else the value.
[[nodiscard]] std::vector<SelectOptionEntry> parseSelectToolOptions(const List<Json>& options);

}  // namespace selvo::template_doc
