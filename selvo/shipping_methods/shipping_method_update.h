#pragma once

#include "selvo/core/model/model.h"
#include "selvo/shipping_methods/shipping_method.h"

#include <vector>

namespace selvo {

// A change to a shipping method; send it through toUpdateJson.
struct ShippingMethodUpdate final {
    static constexpr std::string_view typeName = "ShippingMethodUpdate";

    std::optional<JsonMap> metadata;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> logoUrl;
    std::optional<std::string> ondarkLogoUrl;
    std::optional<Number> price;
    std::optional<std::string> storeId;
    std::optional<List<ShippingRateRow>> rates;
    std::optional<ShippingMethodStatus> status;
    std::optional<ShippingMethodPolicy> policy;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("metadata", &ShippingMethodUpdate::metadata);
        v("name", &ShippingMethodUpdate::name);
        v("description", &ShippingMethodUpdate::description);
        v("logoUrl", &ShippingMethodUpdate::logoUrl);
        v("ondarkLogoUrl", &ShippingMethodUpdate::ondarkLogoUrl);
        v("price", &ShippingMethodUpdate::price);
        v("storeId", &ShippingMethodUpdate::storeId);
        v("rates", &ShippingMethodUpdate::rates);
        v("status", &ShippingMethodUpdate::status);
        v("policy", &ShippingMethodUpdate::policy);
        v("setToNull", &ShippingMethodUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingMethodUpdate&) const = default;
};

}  // namespace selvo
