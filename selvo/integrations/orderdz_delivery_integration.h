#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's OrderDZ account.
struct OrderdzDeliveryIntegration final {
    static constexpr std::string_view typeName = "OrderdzDeliveryIntegration";

    std::optional<std::string> url;  // the API address that receives the orders
    std::string token;
    bool active = true;
    bool autoSend = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("url", &OrderdzDeliveryIntegration::url);
        v("token", &OrderdzDeliveryIntegration::token, model::required, model::redacted);
        v("active", &OrderdzDeliveryIntegration::active);
        v("autoSend", &OrderdzDeliveryIntegration::autoSend);
        v("metadata", &OrderdzDeliveryIntegration::metadata);
    }

    [[nodiscard]] static OrderdzDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrderdzDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] OrderdzDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
