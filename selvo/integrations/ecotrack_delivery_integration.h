#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's account with a delivery company served by the Ecotrack platform.
// Metadata keys: "autoSync" and "parcelStock" (booleans).
struct EcotrackDeliveryIntegration final {
    static constexpr std::string_view typeName = "EcotrackDeliveryIntegration";

    std::string baseUrl;  // the company's server
    std::string token;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("baseUrl", &EcotrackDeliveryIntegration::baseUrl, model::required);
        v("token", &EcotrackDeliveryIntegration::token, model::required, model::redacted);
        v("active", &EcotrackDeliveryIntegration::active);
        v("metadata", &EcotrackDeliveryIntegration::metadata);
    }

    [[nodiscard]] static EcotrackDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EcotrackDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] EcotrackDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
    // Whether parcels carry the stock field: false only when metadata holds
    // "parcelStock": false.
    [[nodiscard]] bool parcelStockFieldEnabled() const;
};

}  // namespace selvo
