#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's Noest account.
struct NoestDeliveryIntegration final {
    static constexpr std::string_view typeName = "NoestDeliveryIntegration";

    std::string guid;  // the account's user GUID
    std::string token;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("guid", &NoestDeliveryIntegration::guid, model::required, model::redacted);
        v("token", &NoestDeliveryIntegration::token, model::required, model::redacted);
        v("active", &NoestDeliveryIntegration::active);
        v("metadata", &NoestDeliveryIntegration::metadata);
    }

    [[nodiscard]] static NoestDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const NoestDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] NoestDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
