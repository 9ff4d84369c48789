#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The fourteen ready-made product filters, put into the saved list the first
// time they are missing. They are stored under their Arabic names (the saved
// list is shared with the other clients) and shown in the merchant's language.
struct ProductReadyFilters final {
    // A new list, in display order; the relative dates count back from `now`
    // (local time).
    [[nodiscard]] static std::vector<SavedFilter> getAll(const QDateTime& now);
    // The ready-made filter with this id, built at `now`; none for other ids.
    [[nodiscard]] static std::optional<SavedFilter> find(const std::string& id, const QDateTime& now);
};

// The name a ready-made filter shows in `texts`; none for other filters, and
// for one the merchant renamed.
[[nodiscard]] std::optional<QString> readyFilterName(const SavedFilter& filter, const i18n::Translations& texts);

// A local date-time as stored in a query: "2024-03-01T09:30:00.000", with three
// more digits when the microseconds are not zero, and no zone suffix.
[[nodiscard]] std::string localQueryDateText(const QDateTime& at);

// The stored list read back: the filters to show and whether they must be
// written (ready-made ones were missing). None when the text is unreadable:
// nothing is shown and nothing is written over it.
struct LoadedProductFilters final {
    std::vector<SavedFilter> filters;
    bool write = false;
};
[[nodiscard]] std::optional<LoadedProductFilters> mergeStoredProductFilters(const std::optional<std::string>& stored,
                                                                            const QDateTime& now);

// The filter as put in force: the ready-made "recently added / updated" ones
// get their query afresh, counted back from `now`; any other comes as stored.
[[nodiscard]] SavedFilter filterInForce(const SavedFilter& filter, const QDateTime& now);

}  // namespace selvo::ui
