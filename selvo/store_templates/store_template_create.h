#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/listing_fields.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// The body that publishes a store's template document as a listing; sent whole,
// nulls included.
struct StoreTemplateCreate final {
    static constexpr std::string_view typeName = "StoreTemplateCreate";

    std::string storeId;
    std::string title;
    SELVO_LISTING_TEXT_MEMBERS
    JsonMap schema;
    JsonMap data;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
    std::optional<std::string> parentId;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreTemplateCreate;
        v("storeId", &T::storeId);
        v("title", &T::title);
        listing::textFields<T>(v);
        v("schema", &T::schema);
        v("data", &T::data);
        v("policy", &T::policy);
        v("parentId", &T::parentId);
    }

    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
