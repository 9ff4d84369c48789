#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/store_orders_summary.h"

namespace selvo {

// The summary of a store for a period.
struct StoreSummary final {
    static constexpr std::string_view typeName = "StoreSummary";

    StoreOrdersSummary orders;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("orders", &StoreSummary::orders, model::required);
    }

    [[nodiscard]] static StoreSummary fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreSummary&) const = default;
    template <class F>
    [[nodiscard]] StoreSummary copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
