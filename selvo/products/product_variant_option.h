#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/product_enums.h"

namespace selvo {

struct ProductVariant;

// One choice of a variant level; its child level holds the next choices.
struct ProductVariantOption final {
    static constexpr std::string_view typeName = "ProductVariantOption";

    std::string name = "option";
    bool hidden = false;
    VariantOptionType type = VariantOptionType::text;
    Json value;  // a colour, a picture, ... as the editors wrote it
    Box<ProductVariant> child;
    std::optional<std::string> sku;
    std::optional<Number> price;
    std::optional<Number> discount;
    std::optional<Number> stock;
    std::optional<Number> sold;
    bool mustSelectChild = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductVariantOption::name);
        v("hidden", &ProductVariantOption::hidden);
        v("type", &ProductVariantOption::type);
        v("value", &ProductVariantOption::value);
        v("child", &ProductVariantOption::child);
        v("sku", &ProductVariantOption::sku);
        v("price", &ProductVariantOption::price);
        v("discount", &ProductVariantOption::discount);
        v("stock", &ProductVariantOption::stock);
        v("sold", &ProductVariantOption::sold);
        v("mustSelectChild", &ProductVariantOption::mustSelectChild);
    }

    [[nodiscard]] static ProductVariantOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductVariantOption&) const;
    template <class F>
    [[nodiscard]] ProductVariantOption copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
