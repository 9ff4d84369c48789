#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A quantity offer of a product ("2 for 3000").
struct ProductOffer final {
    static constexpr std::string_view typeName = "ProductOffer";

    std::string code;  // the offer's key
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<Number> price;
    std::optional<Number> minQuantity;
    std::optional<Number> maxQuantity;
    bool freeShipping = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &ProductOffer::code, model::required);
        v("title", &ProductOffer::title, model::required);
        v("subtitle", &ProductOffer::subtitle);
        v("price", &ProductOffer::price);
        v("minQuantity", &ProductOffer::minQuantity);
        v("maxQuantity", &ProductOffer::maxQuantity);
        v("freeShipping", &ProductOffer::freeShipping);
    }

    [[nodiscard]] static ProductOffer fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductOffer&) const = default;
};

}  // namespace selvo
