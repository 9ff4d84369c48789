#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A ready-made landing-page design; unlike a page it must carry a description and
// a preview picture.
struct ProductLandingPageTemplate final {
    static constexpr std::string_view typeName = "ProductLandingPageTemplate";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::string name;
    std::string description;
    std::string imageUrl;
    std::optional<JsonMap> schema;
    JsonMap defaults;  // the template document

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ProductLandingPageTemplate::id, model::required);
        v("createdAt", &ProductLandingPageTemplate::createdAt, model::required);
        v("updatedAt", &ProductLandingPageTemplate::updatedAt, model::required);
        v("name", &ProductLandingPageTemplate::name, model::required);
        v("description", &ProductLandingPageTemplate::description, model::required);
        v("imageUrl", &ProductLandingPageTemplate::imageUrl, model::required);
        v("schema", &ProductLandingPageTemplate::schema);
        v("defaults", &ProductLandingPageTemplate::defaults, model::required);
    }

    [[nodiscard]] static ProductLandingPageTemplate fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPageTemplate&) const = default;

    // The tolerant reader of a page's embedded template: an object is read (and may
    // fail), any other value gives none.
    [[nodiscard]] static std::optional<ProductLandingPageTemplate> embeddedFromJson(simdjson::dom::element value);
};

}  // namespace selvo
