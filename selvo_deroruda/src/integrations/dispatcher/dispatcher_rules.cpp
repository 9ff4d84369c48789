#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_rules.h"

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"

#include <QRegularExpression>

namespace selvo::ui::integrations {

const std::vector<StrategyKey>& strategyKeys()
{
    static const std::vector<StrategyKey> keys{StrategyKey::firstUpdate, StrategyKey::random,
                                               StrategyKey::weightedRandom, StrategyKey::roundRobin,
                                               StrategyKey::manualOnly,  StrategyKey::priority};
    return keys;
}

StrategyKey strategyKeyOf(const OrdersDispatchStrategy& strategy)
{
    return std::visit(
        [](const auto& kind) {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<T, OrdersDispatchStrategyPriority>)
                return StrategyKey::priority;
            else if constexpr (std::is_same_v<T, OrdersDispatchStrategyManualOnly>)
                return StrategyKey::manualOnly;
            else if constexpr (std::is_same_v<T, OrdersDispatchStrategyRoundRobin>)
                return StrategyKey::roundRobin;
            else if constexpr (std::is_same_v<T, OrdersDispatchStrategyWeightedRandom>)
                return StrategyKey::weightedRandom;
            else if constexpr (std::is_same_v<T, OrdersDispatchStrategyRandom>)
                return StrategyKey::random;
            else
                return StrategyKey::firstUpdate;
        },
        strategy.variant());
}

DispatcherPanelValues dispatcherPanelValues(const std::optional<DispatcherIntegration>& record)
{
    DispatcherPanelValues values;
    if (!record)
        return values;
    values.active = record->active;
    if (record->strategy)
        values.strategy = *record->strategy;
    values.key = strategyKeyOf(values.strategy);
    return values;
}

OrdersDispatchStrategy keyToStrategy(StrategyKey key, const OrdersDispatchStrategy& current)
{
    const auto keep = [&](auto fresh) -> OrdersDispatchStrategy {
        using T = decltype(fresh);
        if (const auto* same = std::get_if<T>(&current.variant()))
            return *same;
        return fresh;
    };
    switch (key) {
    case StrategyKey::firstUpdate: return OrdersDispatchStrategyFirstUpdate{};
    case StrategyKey::random: return OrdersDispatchStrategyRandom{};
    case StrategyKey::weightedRandom: return keep(OrdersDispatchStrategyWeightedRandom{});
    case StrategyKey::roundRobin: return keep(OrdersDispatchStrategyRoundRobin{});
    case StrategyKey::manualOnly: return OrdersDispatchStrategyManualOnly{};
    case StrategyKey::priority: return keep(OrdersDispatchStrategyPriority{});
    }
    return OrdersDispatchStrategyFirstUpdate{};
}

DispatcherIntegration dispatcherRecord(bool active, const OrdersDispatchStrategy& strategy)
{
    DispatcherIntegration record;
    record.active = active;
    record.strategy = strategy;
    return record;
}

namespace {

// `mine`'s strategy adjusted to `theirs` when both are of one kind.
OrdersDispatchStrategy strategyOver(const std::optional<OrdersDispatchStrategy>& base, OrdersDispatchStrategy mine,
                                    const std::optional<OrdersDispatchStrategy>& theirs)
{
    if (!theirs)
        return mine;
    if (auto* robin = std::get_if<OrdersDispatchStrategyRoundRobin>(&mine.variant()))
        if (const auto* held = std::get_if<OrdersDispatchStrategyRoundRobin>(&theirs->variant())) {
            OrdersDispatchStrategyRoundRobin next = *robin;
            next.lastAssignedConfirmerId = held->lastAssignedConfirmerId;
            return next;
        }
    if (const auto* weighted = std::get_if<OrdersDispatchStrategyWeightedRandom>(&mine.variant()))
        if (const auto* held = std::get_if<OrdersDispatchStrategyWeightedRandom>(&theirs->variant())) {
            const auto* was = base ? std::get_if<OrdersDispatchStrategyWeightedRandom>(&base->variant()) : nullptr;
            const OrderedMap<std::int64_t> none;
            return OrdersDispatchStrategyWeightedRandom{
                .weights = selvo::model::mergedByKey(was ? was->weights : none, weighted->weights, held->weights)};
        }
    // A priority order moved here keeps that order; a confirmer taken out or put in there stays so.
    if (const auto* ordered = std::get_if<OrdersDispatchStrategyPriority>(&mine.variant()))
        if (const auto* held = std::get_if<OrdersDispatchStrategyPriority>(&theirs->variant())) {
            const auto* was = base ? std::get_if<OrdersDispatchStrategyPriority>(&base->variant()) : nullptr;
            if (was && !was->confirmerIds.empty())
                return OrdersDispatchStrategyPriority{
                    .confirmerIds = selvo::model::mergedInOrderBy(was->confirmerIds, ordered->confirmerIds, held->confirmerIds,
                                                                  [](const std::string& id) { return id; })};
        }
    return mine;
}

}  // namespace

DispatcherIntegration dispatcherChanges(const std::optional<DispatcherIntegration>& opened,
                                        const DispatcherIntegration& mine,
                                        const std::optional<DispatcherIntegration>& theirs)
{
    if (!opened || !theirs)
        return mine;
    DispatcherIntegration next = *theirs;
    if (mine.active != opened->active)
        next.active = mine.active;
    if (mine.strategy && !(mine.strategy == opened->strategy))
        next.strategy = strategyOver(opened->strategy, *mine.strategy, theirs->strategy);
    return next;
}

namespace {

// The strategy as the merchant sets it: the round robin's last confirmer is the server's.
OrdersDispatchStrategy merchantsPart(OrdersDispatchStrategy strategy)
{
    if (auto* robin = std::get_if<OrdersDispatchStrategyRoundRobin>(&strategy))
        robin->lastAssignedConfirmerId.reset();
    return strategy;
}

}  // namespace

std::set<std::string> dispatchChangedOnBoth(const std::optional<DispatcherIntegration>& opened,
                                            const DispatcherIntegration& mine,
                                            const std::optional<DispatcherIntegration>& theirs)
{
    using selvo::model::changedOnBoth;
    std::set<std::string> both;
    if (!opened || !theirs || !opened->strategy || !mine.strategy || !theirs->strategy)
        return both;
    const OrdersDispatchStrategy was = merchantsPart(*opened->strategy);
    const OrdersDispatchStrategy now = merchantsPart(*mine.strategy);
    const OrdersDispatchStrategy their = merchantsPart(*theirs->strategy);
    const StrategyKey kind = strategyKeyOf(was);
    if (strategyKeyOf(now) != kind || strategyKeyOf(their) != kind) {
        if (changedOnBoth(was, now, their))
            both.insert("strategy");
        return both;
    }
    if (const auto* weighted = std::get_if<OrdersDispatchStrategyWeightedRandom>(&now)) {
        const auto& before = std::get<OrdersDispatchStrategyWeightedRandom>(was).weights;
        const auto& there = std::get<OrdersDispatchStrategyWeightedRandom>(their).weights;
        for (const auto& [confirmer, weight] : weighted->weights) {
            const std::int64_t* wasWeight = before.find(confirmer);
            const std::int64_t* theirWeight = there.find(confirmer);
            if (wasWeight && theirWeight && changedOnBoth(*wasWeight, weight, *theirWeight))
                both.insert("weights." + confirmer);
        }
    }
    return both;
}

std::vector<std::string> confirmerIds(const Store& store)
{
    std::vector<std::string> ids;
    for (const auto& [key, member] : store.members)
        if (member.role == StoreMemberRole::confermer)
            ids.push_back(key);
    return ids;
}

QString memberName(const Store& store, const std::string& key)
{
    if (const StoreMember* member = store.members.find(key))
        return QString::fromStdString(member->name);
    return QString::fromStdString(key);
}

std::int64_t shownWeight(const OrderedMap<std::int64_t>& weights, const std::string& key)
{
    const std::int64_t* stored = weights.find(key);
    return stored ? *stored : kDefaultDispatchWeight;
}

std::optional<std::int64_t> typedWeight(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text.trimmed()).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

std::vector<std::string> priorityStart(const List<std::string>& stored, const Store& store)
{
    if (!stored.empty())
        return stored.vector();
    return confirmerIds(store);
}

}  // namespace selvo::ui::integrations
