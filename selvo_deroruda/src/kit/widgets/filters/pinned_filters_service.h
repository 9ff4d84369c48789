#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace selvo::ui {

// Log lines of the filter bar and its pinned sets.
Q_DECLARE_LOGGING_CATEGORY(lcFilterBar)

class PreferencesStore;

// Pinned filter keys and pinned saved-filter ids, shared by every filter bar.
// Each set is kept in pin order and stored as a JSON array of texts.
struct PinnedFilters final {
    QStringList pinnedFilters;
    QStringList pinnedSavedFilters;
    bool operator==(const PinnedFilters&) const = default;
};

namespace pinned_filters {

inline constexpr char filtersKey[] = "orders_pinned_filters";
inline constexpr char savedFiltersKey[] = "orders_pinned_saved_filters";

// Unreadable values (no store, not JSON, not a list) give an empty set and a
// log line; the text form of a number is its decimal text.
[[nodiscard]] QStringList loadPinnedFilters(const PreferencesStore* store);
[[nodiscard]] QStringList loadPinnedSavedFilters(const PreferencesStore* store);
[[nodiscard]] PinnedFilters loadAll(const PreferencesStore* store);

// Failures are logged; nothing is thrown.
void savePinnedFilters(PreferencesStore* store, const QStringList& keys);
void savePinnedSavedFilters(PreferencesStore* store, const QStringList& ids);
void saveAll(PreferencesStore* store, const PinnedFilters& pinned);

// Adds the value at the end when absent, else removes it.
void toggle(QStringList& set, const QString& value);

// Pins (`pin`) or unpins one value in the set kept under `key` (filtersKey or
// savedFiltersKey) as stored now, read again just before, so a pin another
// bar or another instance of the application made meanwhile stays. Answers
// both sets as stored; when it cannot be written (logged), `shown` with the change.
[[nodiscard]] PinnedFilters setPinned(PreferencesStore* store, PinnedFilters shown, const char* key, const QString& value,
                                      bool pin);

}  // namespace pinned_filters
}  // namespace selvo::ui
