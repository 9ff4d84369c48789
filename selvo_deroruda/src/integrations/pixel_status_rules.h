#pragma once

// The decisions of the pixel status rules editor and of its save, apart from
// the views: target values, new rules, the duplicate test, the card edits and
// the list a save stores.

#include "selvo/integrations/pixel_status_rule.h"
#include "selvo/stores/store_configs.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::integrations {

// The pixel whose event pair a rules editor edits.
enum class PixelStatusRulesPlatform { meta, tiktok };

inline constexpr int kMaxPixelStatusRules = 50;

// The values a dimension can take: the statuses' wire values, or the names and
// codes of the store's enabled custom statuses (as stored, without repeats, sorted).
[[nodiscard]] QStringList pixelStatusTargetOptions(const std::optional<StoreConfigs>& configs,
                                                   PixelStatusDimension dimension);
// A card's list: the dimension's values plus the rule's own trimmed value, by
// character codes; a single empty text for a custom tag without any.
[[nodiscard]] QStringList ruleTargetOptions(const std::optional<StoreConfigs>& configs, const PixelStatusRule& rule);
// What the target menu shows: the trimmed value when listed, else the first entry.
[[nodiscard]] QString shownTargetValue(const QStringList& options, const PixelStatusRule& rule);

// The list with one new rule ("Order status" = "pending", the platform's
// purchase event), or none when the editor is off or the list is full.
[[nodiscard]] std::optional<std::vector<PixelStatusRule>> withAddedRule(const std::vector<PixelStatusRule>& rules,
                                                                        PixelStatusRulesPlatform platform, bool enabled,
                                                                        std::string id);
// Whether another rule than the one at `index` has the same field and trimmed value.
[[nodiscard]] bool hasDuplicateRule(const std::vector<PixelStatusRule>& rules, const PixelStatusRule& edited,
                                    std::size_t index);
// The list with the edit in place, or none when it makes a duplicate.
[[nodiscard]] std::optional<std::vector<PixelStatusRule>> withEditedRule(const std::vector<PixelStatusRule>& rules,
                                                                         const PixelStatusRule& edited, std::size_t index);

// A card's edits; each keeps the id and the other platform's pair.
[[nodiscard]] PixelStatusRule withField(const PixelStatusRule& rule, PixelStatusDimension dimension,
                                        const std::optional<StoreConfigs>& configs);
[[nodiscard]] PixelStatusRule withTarget(const PixelStatusRule& rule, const QString& value);
[[nodiscard]] PixelStatusRule withMetaEvent(const PixelStatusRule& rule, MetaPixelEvent event);
[[nodiscard]] PixelStatusRule withTiktokEvent(const PixelStatusRule& rule, TiktokPixelEvent event);
// Custom mode: the typed name trimmed (none when blank), the standard event cleared.
[[nodiscard]] PixelStatusRule withCustomName(const PixelStatusRule& rule, PixelStatusRulesPlatform platform,
                                             const QString& typed);
// Back to Standard: the existing event or purchase, the custom name cleared.
[[nodiscard]] PixelStatusRule withStandardMode(const PixelStatusRule& rule, PixelStatusRulesPlatform platform);
// Whether a card opens in Custom mode: the platform's custom name is not blank.
[[nodiscard]] bool usesCustomEvent(const PixelStatusRule& rule, PixelStatusRulesPlatform platform);

// The list a save stores: values trimmed, the platform's custom name trimmed or
// none, the other platform's pair none. A rule left with neither an event nor a
// custom name gets the platform's purchase event, which is what it shows.
[[nodiscard]] std::vector<PixelStatusRule> rulesForSave(const std::vector<PixelStatusRule>& rules,
                                                        PixelStatusRulesPlatform platform);

}  // namespace selvo::ui::integrations
