#pragma once

#include "selvo/core/model/model.h"
#include "selvo/deposits/satim_order_data.h"

namespace selvo {

// The answer of a card-payment order creation: the created deposit as raw JSON
// (the top-up reads its "id") and the gateway's order data.
struct SatimCreateOrderResponse final {
    static constexpr std::string_view typeName = "SatimCreateOrderResponse";

    bool success = false;
    JsonMap deposit;
    SatimOrderData satim;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("success", &SatimCreateOrderResponse::success, model::required);
        v("deposit", &SatimCreateOrderResponse::deposit, model::required);
        v("satim", &SatimCreateOrderResponse::satim, model::required);
    }

    [[nodiscard]] static SatimCreateOrderResponse fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SatimCreateOrderResponse&) const = default;
    template <class F>
    [[nodiscard]] SatimCreateOrderResponse copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
