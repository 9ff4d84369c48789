#pragma once

#include "braxo/api_query.h"
#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

// A named advanced filter: a query tree kept as JSON ({"filtering": group}).
// The orders, products and resource lists store lists of it as JSON text in
// the preferences, so its JSON form is a stored format.
struct SavedFilter final {
    std::string id;
    std::string name;
    Json queryJson;  // an object

    bool operator==(const SavedFilter&) const = default;
    [[nodiscard]] std::size_t hash() const;
    [[nodiscard]] std::string toString() const;

    // Needs "id" and "name" texts and a "queryJson" object; throws
    // selvo::JsonReadError otherwise.
    [[nodiscard]] static SavedFilter fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    // The filter of a query tree; a new id unless one is given (an edit keeps its id).
    [[nodiscard]] static SavedFilter fromApiQuery(std::string name, const braxo::ApiQuery& query,
                                                  std::optional<std::string> id = std::nullopt);
};

// One group as stored: "condition", then "filters" and "groups" when not empty.
[[nodiscard]] Json filteringToJson(const braxo::ApiQueryFilteringGroup& group);

// A collision-resistant id: `length` (2 to 64) lower-case letters and digits,
// a letter first, from the system's secure random source hashed with SHA3-512.
[[nodiscard]] std::string createCuid2(std::size_t length = 24);
[[nodiscard]] bool isCuid2(std::string_view id);

// A stored list: one JSON array text. Reading throws selvo::JsonReadError when
// the text or any entry is malformed.
[[nodiscard]] std::vector<SavedFilter> savedFiltersFromText(std::string_view text);
[[nodiscard]] std::string savedFiltersToText(const std::vector<SavedFilter>& filters);

// The change one list made (`after` against `before`, the list it read) laid
// over what is stored now: `after` in its order, then stored entries it never
// had (what others added meanwhile). An entry this list read that is no longer
// stored was deleted elsewhere and stays deleted, also when this list changed
// it; one this list left as it read it takes its stored form (another list
// saved it since); one this list changed or added keeps this list's form.
template <typename E, typename Id>
[[nodiscard]] std::vector<E> mergeListChange(const std::vector<E>& stored, const std::vector<E>& before,
                                             const std::vector<E>& after, Id idOf)
{
    const auto find = [&](const std::vector<E>& list, const auto& id) -> const E* {
        for (const E& other : list)
            if (idOf(other) == id)
                return &other;
        return nullptr;
    };
    std::vector<E> merged;
    for (const E& entry : after) {
        const E* read = find(before, idOf(entry));
        const E* now = find(stored, idOf(entry));
        if (!read)
            merged.push_back(entry);
        else if (now)
            merged.push_back(*read == entry ? *now : entry);
    }
    for (const E& entry : stored)
        if (!find(after, idOf(entry)) && !find(before, idOf(entry)))
            merged.push_back(entry);
    return merged;
}

class PreferencesStore;

// Stores one list's change of the saved filters kept under `key` over the list
// stored now (read again just before), so a filter another list or another
// instance of the application saved meanwhile stays. A stored value that
// cannot be read is not overwritten. Answers the list now stored; none when
// nothing was written (logged as `what` failed to save).
[[nodiscard]] std::optional<std::vector<SavedFilter>> storeSavedFiltersChange(PreferencesStore* store, const char* key,
                                                                              const std::vector<SavedFilter>& before,
                                                                              const std::vector<SavedFilter>& after);

inline constexpr const char* kOrdersSavedFiltersKey = "orders_saved_filters";
inline constexpr const char* kProductsSavedFiltersKey = "products_saved_filters";
inline constexpr const char* kResourceSavedFiltersKey = "resource_saved_filters";

}  // namespace selvo::ui
