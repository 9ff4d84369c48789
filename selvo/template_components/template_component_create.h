#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// The body that saves a component to the library; sent whole, nulls included.
// The library dialog sends the empty text as `code` when there is none.
struct TemplateComponentCreate final {
    static constexpr std::string_view typeName = "TemplateComponentCreate";

    std::string storeId;
    std::string title;
    std::string code;
    std::optional<std::string> subtitle;
    std::optional<std::string> body;
    std::optional<std::string> category;
    List<std::string> tags;
    std::optional<std::string> imageUrl;
    List<std::string> screenshots;
    std::optional<std::string> demoUrl;
    Number price = 0;
    std::optional<Number> discount;
    std::optional<std::string> license;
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
        v("subtitle", &T::subtitle);
        v("body", &T::body);
        v("category", &T::category);
        v("tags", &T::tags);
        v("imageUrl", &T::imageUrl);
        v("screenshots", &T::screenshots);
        v("demoUrl", &T::demoUrl);
        v("price", &T::price);
        v("discount", &T::discount);
        v("license", &T::license);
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
