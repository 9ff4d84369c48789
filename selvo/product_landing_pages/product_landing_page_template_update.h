#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// A change to a landing-page template, sent through toUpdateJson; no screen builds one.
struct ProductLandingPageTemplateUpdate final {
    static constexpr std::string_view typeName = "ProductLandingPageTemplateUpdate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> imageUrl;
    std::optional<JsonMap> schema;
    std::optional<JsonMap> defaults;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductLandingPageTemplateUpdate::name);
        v("description", &ProductLandingPageTemplateUpdate::description);
        v("imageUrl", &ProductLandingPageTemplateUpdate::imageUrl);
        v("schema", &ProductLandingPageTemplateUpdate::schema);
        v("defaults", &ProductLandingPageTemplateUpdate::defaults);
        v("setToNull", &ProductLandingPageTemplateUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPageTemplateUpdate&) const = default;
};

}  // namespace selvo
