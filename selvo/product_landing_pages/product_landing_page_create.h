#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The body that creates a landing page: every field, nulls included. Screens give
// the trimmed name, productId, storeId and the document in defaults.
struct ProductLandingPageCreate final {
    static constexpr std::string_view typeName = "ProductLandingPageCreate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> templateId;
    std::optional<JsonMap> schema;
    JsonMap defaults;
    std::optional<std::string> productId;
    std::optional<std::string> storeId;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductLandingPageCreate::name);
        v("description", &ProductLandingPageCreate::description);
        v("templateId", &ProductLandingPageCreate::templateId);
        v("schema", &ProductLandingPageCreate::schema);
        v("defaults", &ProductLandingPageCreate::defaults);
        v("productId", &ProductLandingPageCreate::productId);
        v("storeId", &ProductLandingPageCreate::storeId);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPageCreate&) const = default;
};

}  // namespace selvo
