#pragma once

#include "selvo/core/model/model.h"
#include "selvo/shipping_methods/shipping_method.h"

namespace selvo {

// The body of a new shipping method; every key is sent, nulls included.
struct ShippingMethodCreate final {
    static constexpr std::string_view typeName = "ShippingMethodCreate";

    std::optional<std::string> id;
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
    ShippingMethodStatus status = ShippingMethodStatus::published;
    ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
    std::optional<DateTime> verifiedAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ShippingMethodCreate::id);
        v("metadata", &ShippingMethodCreate::metadata);
        v("name", &ShippingMethodCreate::name);
        v("description", &ShippingMethodCreate::description);
        v("logoUrl", &ShippingMethodCreate::logoUrl);
        v("ondarkLogoUrl", &ShippingMethodCreate::ondarkLogoUrl);
        v("price", &ShippingMethodCreate::price);
        v("forks", &ShippingMethodCreate::forks);
        v("sourceId", &ShippingMethodCreate::sourceId);
        v("storeId", &ShippingMethodCreate::storeId);
        v("rates", &ShippingMethodCreate::rates);
        v("status", &ShippingMethodCreate::status);
        v("policy", &ShippingMethodCreate::policy);
        v("verifiedAt", &ShippingMethodCreate::verifiedAt);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingMethodCreate&) const = default;
};

}  // namespace selvo
