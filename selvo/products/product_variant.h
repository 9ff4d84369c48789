#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/product_enums.h"
#include "selvo/products/product_variant_option.h"

namespace selvo {

// One level of a product's variant tree (the colour of a garment, say). Levels and
// options alternate: an option's child is the next level. Reading refuses trees
// nested deeper than the model readers allow (64 records).
struct ProductVariant final {
    static constexpr std::string_view typeName = "ProductVariant";

    std::string name = "option";
    ProductVariantView view = ProductVariantView::chips;
    bool required = false;
    List<ProductVariantOption> options;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductVariant::name);
        v("view", &ProductVariant::view);
        v("required", &ProductVariant::required);
        v("options", &ProductVariant::options);
    }

    [[nodiscard]] static ProductVariant fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductVariant&) const = default;
};

}  // namespace selvo
