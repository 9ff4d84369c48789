#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's Procolis account.
struct ProcolisDeliveryIntegration final {
    static constexpr std::string_view typeName = "ProcolisDeliveryIntegration";

    std::string key;
    std::string token;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("key", &ProcolisDeliveryIntegration::key, model::required, model::redacted);
        v("token", &ProcolisDeliveryIntegration::token, model::required, model::redacted);
        v("active", &ProcolisDeliveryIntegration::active);
        v("metadata", &ProcolisDeliveryIntegration::metadata);
    }

    [[nodiscard]] static ProcolisDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProcolisDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] ProcolisDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
