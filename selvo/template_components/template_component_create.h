#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/listing_fields.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// The body that saves a component to the library; sent whole, nulls included.
// The library dialog sends the empty text as `code` when there is none.
struct TemplateComponentCreate final {
    static constexpr std::string_view typeName = "TemplateComponentCreate";

    std::string storeId;
    std::string title;
    std::string code;
    SELVO_LISTING_TEXT_MEMBERS
    JsonMap propsSchema;
    std::optional<JsonMap> slotsSchema;
    JsonMap propsDefault;
    std::optional<JsonMap> slotsDefault;
    std::optional<JsonMap> slotsLayout;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
    std::optional<std::string> parentId;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = TemplateComponentCreate;
        v("storeId", &T::storeId);
        v("title", &T::title);
        v("code", &T::code);
        listing::textFields<T>(v);
        v("propsSchema", &T::propsSchema);
        v("slotsSchema", &T::slotsSchema);
        v("propsDefault", &T::propsDefault);
        v("slotsDefault", &T::slotsDefault);
        v("slotsLayout", &T::slotsLayout);
        v("policy", &T::policy);
        v("parentId", &T::parentId);
    }

    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
