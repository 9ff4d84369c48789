#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// The body that publishes a store's template document as a listing; sent whole,
// nulls included.
struct StoreTemplateCreate final {
    static constexpr std::string_view typeName = "StoreTemplateCreate";

    std::string storeId;
    std::string title;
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
        v("schema", &T::schema);
        v("data", &T::data);
        v("policy", &T::policy);
        v("parentId", &T::parentId);
    }

    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
