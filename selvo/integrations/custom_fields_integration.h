#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/custom_field.h"

namespace selvo {

// The extra fields of a store's orders; the order form shows the active ones.
struct CustomFieldsIntegration final {
    static constexpr std::string_view typeName = "CustomFieldsIntegration";

    List<CustomField> definitions;  // JSON key "fields" (the visitor's name is taken)
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("fields", &CustomFieldsIntegration::definitions);
        v("active", &CustomFieldsIntegration::active);
        v("metadata", &CustomFieldsIntegration::metadata);
    }

    [[nodiscard]] static CustomFieldsIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomFieldsIntegration&) const = default;
    template <class F>
    [[nodiscard]] CustomFieldsIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
