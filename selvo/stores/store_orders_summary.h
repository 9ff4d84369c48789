#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// Order counts of a store: all orders, then one count per order status.
struct StoreOrdersSummary final {
    static constexpr std::string_view typeName = "StoreOrdersSummary";

    std::int64_t total = 0;
    std::int64_t draft = 0;
    std::int64_t pending = 0;
    std::int64_t review = 0;
    std::int64_t processing = 0;
    std::int64_t accepted = 0;
    std::int64_t completed = 0;
    std::int64_t cancelled = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("total", &StoreOrdersSummary::total, model::required);
        v("draft", &StoreOrdersSummary::draft, model::required);
        v("pending", &StoreOrdersSummary::pending, model::required);
        v("review", &StoreOrdersSummary::review, model::required);
        v("processing", &StoreOrdersSummary::processing, model::required);
        v("accepted", &StoreOrdersSummary::accepted, model::required);
        v("completed", &StoreOrdersSummary::completed, model::required);
        v("cancelled", &StoreOrdersSummary::cancelled, model::required);
    }

    [[nodiscard]] static StoreOrdersSummary fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreOrdersSummary&) const = default;
    template <class F>
    [[nodiscard]] StoreOrdersSummary copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
