#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's Ecomanager account; the only courier that sends automatically by default.
struct EcomanagerDeliveryIntegration final {
    static constexpr std::string_view typeName = "EcomanagerDeliveryIntegration";

    std::string baseUrl;  // the merchant's Ecomanager store
    std::string token;
    bool active = true;
    bool autoSend = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("baseUrl", &EcomanagerDeliveryIntegration::baseUrl, model::required);
        v("token", &EcomanagerDeliveryIntegration::token, model::required, model::redacted);
        v("active", &EcomanagerDeliveryIntegration::active);
        v("autoSend", &EcomanagerDeliveryIntegration::autoSend);
        v("metadata", &EcomanagerDeliveryIntegration::metadata);
    }

    [[nodiscard]] static EcomanagerDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EcomanagerDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] EcomanagerDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
