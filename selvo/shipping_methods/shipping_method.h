#pragma once

#include "selvo/core/model/model.h"
#include "selvo/shipping_methods/shipping_method_status.h"

namespace selvo {

// One row of a shipping method's rates, one per wilaya in the built-in list order:
// element 0 the desk price, element 1 the home price; rows and prices may be null.
using ShippingRateRow = std::optional<List<std::optional<Number>>>;

// A named delivery option of a store with flat prices per wilaya.
struct ShippingMethod final {
    static constexpr std::string_view typeName = "ShippingMethod";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    JsonMap metadata;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> logoUrl;
    std::optional<std::string> ondarkLogoUrl;
    Number price = 0;
    Number forks = 0;
    std::optional<std::string> sourceId;
    std::string storeId;
    List<ShippingRateRow> rates;
    ShippingMethodStatus status = ShippingMethodStatus::draft;
    ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
    std::optional<DateTime> verifiedAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ShippingMethod::id, model::required);
        v("createdAt", &ShippingMethod::createdAt, model::required);
        v("updatedAt", &ShippingMethod::updatedAt, model::required);
        v("metadata", &ShippingMethod::metadata);
        v("name", &ShippingMethod::name, model::required);
        v("description", &ShippingMethod::description);
        v("logoUrl", &ShippingMethod::logoUrl);
        v("ondarkLogoUrl", &ShippingMethod::ondarkLogoUrl);
        v("price", &ShippingMethod::price);
        v("forks", &ShippingMethod::forks);
        v("sourceId", &ShippingMethod::sourceId);
        v("storeId", &ShippingMethod::storeId, model::required);
        v("rates", &ShippingMethod::rates);
        v("status", &ShippingMethod::status, model::required);
        v("policy", &ShippingMethod::policy, model::required);
        v("verifiedAt", &ShippingMethod::verifiedAt);
    }

    [[nodiscard]] static ShippingMethod fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingMethod&) const = default;
    template <class F>
    [[nodiscard]] ShippingMethod copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
