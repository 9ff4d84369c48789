#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/orders_dispatch_strategy.h"

namespace selvo {

// Automatic dispatch of a store's new orders to its confirmers. A null strategy
// means none was stored (the settings then show first-update).
struct DispatcherIntegration final {
    static constexpr std::string_view typeName = "DispatcherIntegration";

    bool active = true;
    std::optional<OrdersDispatchStrategy> strategy;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &DispatcherIntegration::active);
        v("strategy", &DispatcherIntegration::strategy);
        v("metadata", &DispatcherIntegration::metadata);
    }

    [[nodiscard]] static DispatcherIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const DispatcherIntegration&) const = default;
};

}  // namespace selvo
