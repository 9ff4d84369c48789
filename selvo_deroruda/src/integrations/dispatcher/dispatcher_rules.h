#pragma once

// The dispatch panel's decisions: how it opens on the stored record, the
// strategy of each menu entry, the confirmers it offers, the weights typed
// and the priority list's start.

#include "selvo/integrations/dispatcher_integration.h"
#include "selvo/stores/store.h"

#include <QString>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui::integrations {

// The strategy menu's entries, in menu order.
enum class StrategyKey { firstUpdate, random, weightedRandom, roundRobin, manualOnly, priority };
[[nodiscard]] const std::vector<StrategyKey>& strategyKeys();
[[nodiscard]] StrategyKey strategyKeyOf(const OrdersDispatchStrategy& strategy);

// The panel's values when it opens: on and first-update without a record or strategy.
struct DispatcherPanelValues final {
    bool active = true;
    OrdersDispatchStrategy strategy = OrdersDispatchStrategyFirstUpdate{};
    StrategyKey key = StrategyKey::firstUpdate;
};
[[nodiscard]] DispatcherPanelValues dispatcherPanelValues(const std::optional<DispatcherIntegration>& record);

// The entry's strategy: the current one when it is of that kind (its
// parameters kept), else the kind's defaults.
[[nodiscard]] OrdersDispatchStrategy keyToStrategy(StrategyKey key, const OrdersDispatchStrategy& current);

// The saved member: the switch, the strategy, empty metadata.
[[nodiscard]] DispatcherIntegration dispatcherRecord(bool active, const OrdersDispatchStrategy& strategy);

// The member a save sends: what the panel changed from `opened` (the switch,
// the strategy) laid over `theirs`, the member as the store holds it then. Its
// metadata and what the panel left stay theirs; within a strategy of their
// kind the weights go confirmer by confirmer and the round robin's last
// confirmer (the server's) stays theirs. Without `opened` or `theirs`, `mine`.
[[nodiscard]] DispatcherIntegration dispatcherChanges(const std::optional<DispatcherIntegration>& opened,
                                                      const DispatcherIntegration& mine,
                                                      const std::optional<DispatcherIntegration>& theirs);

// What the panel changed of the strategy from `opened` that `theirs` (the
// member as the store holds it) changed to another value meanwhile: "strategy"
// when the two sides made different strategies (the round robin's last
// confirmer, the server's, aside), and within the weighted one on all three
// sides "weights.<confirmer>" for a weight. (The round robin's order has two
// values and the priority list merges, so neither meets another change.)
[[nodiscard]] std::set<std::string> dispatchChangedOnBoth(const std::optional<DispatcherIntegration>& opened,
                                                          const DispatcherIntegration& mine,
                                                          const std::optional<DispatcherIntegration>& theirs);

// The keys of the store's members whose role is confirmer, in the members' order.
[[nodiscard]] std::vector<std::string> confirmerIds(const Store& store);
// A member's name, else the key itself.
[[nodiscard]] QString memberName(const Store& store, const std::string& key);

// The weight a field shows: the stored one, else 50.
inline constexpr std::int64_t kDefaultDispatchWeight = 50;
[[nodiscard]] std::int64_t shownWeight(const OrderedMap<std::int64_t>& weights, const std::string& key);
// A typed weight: a whole number from 0 to 100, else none (the last valid one stays).
[[nodiscard]] std::optional<std::int64_t> typedWeight(const QString& text);

// The priority editor's list: the given one when not empty, else every confirmer.
[[nodiscard]] std::vector<std::string> priorityStart(const List<std::string>& stored, const Store& store);

}  // namespace selvo::ui::integrations
