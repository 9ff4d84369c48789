#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/custom_field.h"

namespace selvo {

// The custom fields a product's order form asks for.
struct CustomFieldsIntegrationData final {
    static constexpr std::string_view typeName = "CustomFieldsIntegrationData";

    // Under the key "fields" (the name is taken by the field visitor), in stored order.
    List<CustomField> customFields;
    bool useProductFields = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("fields", &CustomFieldsIntegrationData::customFields);
        v("useProductFields", &CustomFieldsIntegrationData::useProductFields);
    }

    [[nodiscard]] static CustomFieldsIntegrationData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomFieldsIntegrationData&) const = default;
};

}  // namespace selvo
