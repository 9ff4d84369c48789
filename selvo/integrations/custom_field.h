#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/custom_field_type.h"

namespace selvo {

// One extra field that a store's order form asks for.
struct CustomField final {
    static constexpr std::string_view typeName = "CustomField";

    std::string id;
    std::string label;
    CustomFieldType type = CustomFieldType::text;
    bool required = false;
    bool multiple = false;
    std::optional<std::int64_t> minCount;
    std::optional<std::int64_t> maxCount;  // null: no limit
    std::optional<std::string> placeholder;
    std::optional<std::string> helpText;
    std::optional<std::string> regexPattern;  // empty: no rule
    Json defaultValue;  // kept as read
    std::int64_t order = 0;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &CustomField::id, model::required);
        v("label", &CustomField::label, model::required);
        v("type", &CustomField::type, model::required);
        v("required", &CustomField::required);
        v("multiple", &CustomField::multiple);
        v("minCount", &CustomField::minCount);
        v("maxCount", &CustomField::maxCount);
        v("placeholder", &CustomField::placeholder);
        v("helpText", &CustomField::helpText);
        v("regexPattern", &CustomField::regexPattern);
        v("defaultValue", &CustomField::defaultValue);
        v("order", &CustomField::order);
        v("active", &CustomField::active);
        v("metadata", &CustomField::metadata);
    }

    [[nodiscard]] static CustomField fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomField&) const = default;
    template <class F>
    [[nodiscard]] CustomField copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
