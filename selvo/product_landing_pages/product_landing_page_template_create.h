#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The body that creates a landing-page template; no screen builds one.
struct ProductLandingPageTemplateCreate final {
    static constexpr std::string_view typeName = "ProductLandingPageTemplateCreate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> imageUrl;
    std::optional<JsonMap> schema;
    JsonMap defaults;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductLandingPageTemplateCreate::name);
        v("description", &ProductLandingPageTemplateCreate::description);
        v("imageUrl", &ProductLandingPageTemplateCreate::imageUrl);
        v("schema", &ProductLandingPageTemplateCreate::schema);
        v("defaults", &ProductLandingPageTemplateCreate::defaults);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPageTemplateCreate&) const = default;
};

}  // namespace selvo
