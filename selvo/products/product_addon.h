#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// An add-on sold with a product (a gift box, an extra strap).
struct ProductAddon final {
    static constexpr std::string_view typeName = "ProductAddon";

    std::optional<std::string> photoUrl;
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<Number> stock;
    std::optional<Number> price;
    std::optional<Number> min;
    std::optional<Number> max;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("photoUrl", &ProductAddon::photoUrl);
        v("title", &ProductAddon::title, model::required);
        v("subtitle", &ProductAddon::subtitle);
        v("stock", &ProductAddon::stock);
        v("price", &ProductAddon::price);
        v("min", &ProductAddon::min);
        v("max", &ProductAddon::max);
    }

    [[nodiscard]] static ProductAddon fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductAddon&) const = default;
};

}  // namespace selvo
