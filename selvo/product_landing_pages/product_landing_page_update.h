#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// A change to a landing page: a null field is left unchanged; defaults replaces the
// whole document. Send it through toUpdateJson (selvo/core/model/update_body.h).
struct ProductLandingPageUpdate final {
    static constexpr std::string_view typeName = "ProductLandingPageUpdate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> templateId;
    std::optional<JsonMap> schema;
    std::optional<JsonMap> defaults;
    std::vector<std::string> setToNull;
    std::optional<std::string> productId;
    std::optional<std::string> storeId;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductLandingPageUpdate::name);
        v("description", &ProductLandingPageUpdate::description);
        v("templateId", &ProductLandingPageUpdate::templateId);
        v("schema", &ProductLandingPageUpdate::schema);
        v("defaults", &ProductLandingPageUpdate::defaults);
        v("setToNull", &ProductLandingPageUpdate::setToNull, model::notWritten);
        v("productId", &ProductLandingPageUpdate::productId);
        v("storeId", &ProductLandingPageUpdate::storeId);
    }

    // name, description, templateId, schema, defaults, productId, storeId; nulls included.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPageUpdate&) const = default;
};

}  // namespace selvo
