#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"

#include <optional>
#include <vector>

namespace selvo::ui {

class PreferencesStore;

inline constexpr const char* kResourcePinnedFiltersKey = "resource_pinned_filters";

// The saved and pinned filters every resource list shares, in two preference
// keys holding JSON array texts.
//
// Reading: an unreadable value is logged ("❌ Failed to load …") and kept as
// stored; the earlier pinned form (an array of texts) is dropped. Writing
// reads the key again first and applies only this list's change (what it
// added, replaced and removed; mergeListChange), so two open lists keep each
// other's additions; a stored value that cannot be read is not overwritten.
// Each write answers the list now stored (none when it could not be written).
[[nodiscard]] std::vector<SavedFilter> loadResourceSavedFilters(PreferencesStore& store);
[[nodiscard]] std::vector<PinnedFilterRecord> loadResourcePinnedFilters(PreferencesStore& store);
[[nodiscard]] std::optional<std::vector<SavedFilter>> storeResourceSavedFilters(
    PreferencesStore& store, const std::vector<SavedFilter>& before, const std::vector<SavedFilter>& after);
[[nodiscard]] std::optional<std::vector<PinnedFilterRecord>> storeResourcePinnedFilters(
    PreferencesStore& store, const std::vector<PinnedFilterRecord>& before, const std::vector<PinnedFilterRecord>& after);

[[nodiscard]] Json pinnedRecordToJson(const PinnedFilterRecord& record);
// Throws selvo::JsonReadError for a record without text id and label.
[[nodiscard]] PinnedFilterRecord pinnedRecordFromJson(const Json& json);

}  // namespace selvo::ui
