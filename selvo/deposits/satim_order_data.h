#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The gateway's side of a card-payment order. The payment form address opens the
// user's payment session, so the text form masks it.
struct SatimOrderData final {
    static constexpr std::string_view typeName = "SatimOrderData";

    std::string orderId;
    std::string formUrl;
    std::string errorCode;  // as text, never a number
    std::optional<std::string> errorMessage;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("orderId", &SatimOrderData::orderId, model::required);
        v("formUrl", &SatimOrderData::formUrl, model::required, model::redacted);
        v("errorCode", &SatimOrderData::errorCode, model::required);
        v("errorMessage", &SatimOrderData::errorMessage);
    }

    [[nodiscard]] static SatimOrderData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SatimOrderData&) const = default;
    template <class F>
    [[nodiscard]] SatimOrderData copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
