#pragma once

#include "selvo/core/model/model.h"

#include <variant>

namespace selvo {

// How the server assigns a store's new orders to its confirmers. Each variant holds
// its discriminator `type` (written back last, left out of equality and text form).

// Confirmers take the orders that they update first (the panel's default).
struct OrdersDispatchStrategyFirstUpdate final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.firstUpdate";
    std::string type = "firstUpdate";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &OrdersDispatchStrategyFirstUpdate::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyFirstUpdate fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyFirstUpdate& other) const;
};

struct OrdersDispatchStrategyRandom final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.random";
    std::string type = "random";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &OrdersDispatchStrategyRandom::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyRandom fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyRandom& other) const;
};

struct OrdersDispatchStrategyWeightedRandom final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.weightedRandom";
    OrderedMap<std::int64_t> weights;  // confirmer user id -> weight
    std::string type = "weightedRandom";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("weights", &OrdersDispatchStrategyWeightedRandom::weights);
        v("type", &OrdersDispatchStrategyWeightedRandom::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyWeightedRandom fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyWeightedRandom& other) const;
};

struct OrdersDispatchStrategyRoundRobin final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.roundRobin";
    std::optional<std::string> lastAssignedConfirmerId;
    std::string sortBy = "name";  // "name" or "userId"
    std::string type = "roundRobin";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("lastAssignedConfirmerId", &OrdersDispatchStrategyRoundRobin::lastAssignedConfirmerId);
        v("sortBy", &OrdersDispatchStrategyRoundRobin::sortBy);
        v("type", &OrdersDispatchStrategyRoundRobin::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyRoundRobin fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyRoundRobin& other) const;
};

struct OrdersDispatchStrategyManualOnly final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.manualOnly";
    std::string type = "manualOnly";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &OrdersDispatchStrategyManualOnly::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyManualOnly fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyManualOnly& other) const;
};

struct OrdersDispatchStrategyPriority final {
    static constexpr std::string_view typeName = "OrdersDispatchStrategy.priority";
    List<std::string> confirmerIds;  // highest priority first
    std::string type = "priority";

    template <class V>
    static constexpr void fields(V& v)
    {
        v("confirmerIds", &OrdersDispatchStrategyPriority::confirmerIds, model::required);
        v("type", &OrdersDispatchStrategyPriority::type, model::discriminator);
    }
    [[nodiscard]] static OrdersDispatchStrategyPriority fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersDispatchStrategyPriority& other) const;
};

using OrdersDispatchStrategyVariant =
    std::variant<OrdersDispatchStrategyFirstUpdate, OrdersDispatchStrategyRandom, OrdersDispatchStrategyWeightedRandom,
                 OrdersDispatchStrategyRoundRobin, OrdersDispatchStrategyManualOnly, OrdersDispatchStrategyPriority>;

// The union; use std::visit, std::get_if and std::holds_alternative on it.
class OrdersDispatchStrategy final : public OrdersDispatchStrategyVariant {
public:
    static constexpr std::string_view typeName = "OrdersDispatchStrategy";
    using OrdersDispatchStrategyVariant::OrdersDispatchStrategyVariant;

    // Picks the variant by "type"; an unknown or absent one fails with
    // `Invalid union type "<value>"!` (JsonUnionError).
    [[nodiscard]] static OrdersDispatchStrategy fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    // The variant's wire name ("roundRobin", ...).
    [[nodiscard]] std::string_view wireType() const;
    [[nodiscard]] const OrdersDispatchStrategyVariant& variant() const { return *this; }
    friend bool operator==(const OrdersDispatchStrategy& a, const OrdersDispatchStrategy& b)
    {
        return a.variant() == b.variant();
    }
};

}  // namespace selvo
