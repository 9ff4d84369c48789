#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// Asks the server to open a card-payment order with the SATIM gateway.
struct SatimCreateOrderRequest final {
    static constexpr std::string_view typeName = "SatimCreateOrderRequest";

    double amount = 0.0;
    std::string currency;  // the top-up sends "DZD"
    std::optional<std::string> depositId;
    std::string language;  // the top-up sends "AR"
    std::optional<std::string> description;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("amount", &SatimCreateOrderRequest::amount);
        v("currency", &SatimCreateOrderRequest::currency);
        v("depositId", &SatimCreateOrderRequest::depositId);
        v("language", &SatimCreateOrderRequest::language);
        v("description", &SatimCreateOrderRequest::description);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SatimCreateOrderRequest&) const = default;
};

}  // namespace selvo
