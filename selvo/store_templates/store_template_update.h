#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/template_component_policy.h"

#include <vector>

namespace selvo {

// A change to a listing. A null field is left unchanged; a key named in setToNull
// is cleared. The policy is always sent. Send it through toUpdateJson
// (selvo/core/model/update_body.h).
struct StoreTemplateUpdate final {
    static constexpr std::string_view typeName = "StoreTemplateUpdate";

    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::optional<std::string> body;
    std::optional<std::string> category;
    std::optional<List<std::string>> tags;
    std::optional<std::string> imageUrl;
    std::optional<List<std::string>> screenshots;
    std::optional<std::string> demoUrl;
    std::optional<Number> price;
    std::optional<Number> discount;
    std::optional<std::string> license;
    std::optional<JsonMap> schema;
    std::optional<JsonMap> data;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreTemplateUpdate;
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
        v("setToNull", &T::setToNull, model::notWritten);
    }

    // Every field, nulls included, in field order (setToNull is not a key).
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
