#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// Visitor analytics with Clarity. The API key serves its export interfaces only and
// never reaches the storefront.
struct ClarityIntegration final {
    static constexpr std::string_view typeName = "ClarityIntegration";

    bool active = true;  // the tracking script is added to the storefront
    std::string trackingCode;  // the project id
    std::optional<std::string> apiKey;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &ClarityIntegration::active);
        v("trackingCode", &ClarityIntegration::trackingCode, model::required);
        v("apiKey", &ClarityIntegration::apiKey, model::redacted);
        v("metadata", &ClarityIntegration::metadata);
    }

    [[nodiscard]] static ClarityIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ClarityIntegration&) const = default;
};

}  // namespace selvo
