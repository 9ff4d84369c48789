#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's Maystro Delivery account.
struct MaystroDeliveryIntegration final {
    static constexpr std::string_view typeName = "MaystroDeliveryIntegration";

    std::string token;  // sent as a bearer token
    std::optional<std::string> baseUrl;
    std::optional<std::string> webhookSecret;
    bool active = true;
    bool autoSend = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("token", &MaystroDeliveryIntegration::token, model::required, model::redacted);
        v("baseUrl", &MaystroDeliveryIntegration::baseUrl);
        v("webhookSecret", &MaystroDeliveryIntegration::webhookSecret, model::redacted);
        v("active", &MaystroDeliveryIntegration::active);
        v("autoSend", &MaystroDeliveryIntegration::autoSend);
        v("metadata", &MaystroDeliveryIntegration::metadata);
    }

    [[nodiscard]] static MaystroDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MaystroDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] MaystroDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
