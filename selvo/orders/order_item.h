#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One line of an order.
struct OrderItem final {
    static constexpr std::string_view typeName = "OrderItem";

    std::string productId;
    std::string productName;
    std::optional<std::string> productPhotoUrl;
    std::optional<std::string> variantPath;  // chosen option names joined by "/"
    std::optional<std::string> offerCode;
    std::optional<std::string> offerName;
    std::optional<std::string> sku;
    Number quantity = 0;
    Number price = 0;
    Number discount = 0;
    std::optional<OrderedMap<Number>> addons;  // add-on title -> quantity

    template <class V>
    static constexpr void fields(V& v)
    {
        v("productId", &OrderItem::productId, model::required);
        v("productName", &OrderItem::productName, model::required);
        v("productPhotoUrl", &OrderItem::productPhotoUrl);
        v("variantPath", &OrderItem::variantPath);
        v("offerCode", &OrderItem::offerCode);
        v("offerName", &OrderItem::offerName);
        v("sku", &OrderItem::sku);
        v("quantity", &OrderItem::quantity);
        v("price", &OrderItem::price);
        v("discount", &OrderItem::discount);
        v("addons", &OrderItem::addons);
    }

    [[nodiscard]] static OrderItem fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrderItem&) const = default;
    template <class F>
    [[nodiscard]] OrderItem copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
