#include "selvo/orders/orders_dispatch_strategy.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

#define SELVO_DISPATCH_VARIANT(V)                                                                   \
    V V::fromJson(simdjson::dom::element element) { return model::readModel<V>(element); }         \
    Json V::toJson() const { return Json(model::writeModel(*this)); }                               \
    std::string V::toString() const { return model::textForm(*this); }                              \
    std::size_t V::hash() const { return model::hashModel(*this); }                                 \
    bool V::operator==(const V& other) const { return model::fieldsEqual(*this, other); }

SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyFirstUpdate)
SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyRandom)
SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyWeightedRandom)
SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyRoundRobin)
SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyManualOnly)
SELVO_DISPATCH_VARIANT(OrdersDispatchStrategyPriority)

#undef SELVO_DISPATCH_VARIANT

OrdersDispatchStrategy OrdersDispatchStrategy::fromJson(simdjson::dom::element element)
{
    simdjson::dom::object object;
    if (element.get_object().get(object))
        model::failNotObject(typeName, element);
    simdjson::dom::element type;
    std::string_view name;
    if (!object["type"].get(type) && !type.get_string().get(name)) {
        if (name == "firstUpdate")
            return OrdersDispatchStrategyFirstUpdate::fromJson(element);
        if (name == "random")
            return OrdersDispatchStrategyRandom::fromJson(element);
        if (name == "weightedRandom")
            return OrdersDispatchStrategyWeightedRandom::fromJson(element);
        if (name == "roundRobin")
            return OrdersDispatchStrategyRoundRobin::fromJson(element);
        if (name == "manualOnly")
            return OrdersDispatchStrategyManualOnly::fromJson(element);
        if (name == "priority")
            return OrdersDispatchStrategyPriority::fromJson(element);
    }
    model::failUnionType(typeName, object);
}

Json OrdersDispatchStrategy::toJson() const
{
    return std::visit([](const auto& strategy) { return strategy.toJson(); }, variant());
}

std::string OrdersDispatchStrategy::toString() const
{
    return std::visit([](const auto& strategy) { return strategy.toString(); }, variant());
}

std::size_t OrdersDispatchStrategy::hash() const
{
    return model::hashMix(index(), std::visit([](const auto& strategy) { return strategy.hash(); }, variant()));
}

std::string_view OrdersDispatchStrategy::wireType() const
{
    constexpr std::string_view names[] = {"firstUpdate", "random", "weightedRandom", "roundRobin", "manualOnly",
                                          "priority"};
    return names[index()];
}

}  // namespace selvo
