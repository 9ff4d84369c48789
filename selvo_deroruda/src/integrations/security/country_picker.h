#pragma once

// The country picker of the order security screen: a bottom sheet with a
// search over the names and codes, a tick per country, "Apply" and a close
// button that keeps the old list.

#include "selvo/reference/country.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace selvo::ui {
class Route;
}

namespace selvo::ui::security {

// Whether the country shows for the search text (trimmed, lower case, part of
// the lower-case name or code; every country for an empty text).
[[nodiscard]] bool countryMatches(const Country& country, const QString& search);
// The countries sorted by lower-case name.
[[nodiscard]] std::vector<Country> sortedCountries(std::vector<Country> countries);

// Opens the sheet over `context` with the ticked codes `selected`; "Apply"
// closes it and hands over the new codes, sorted. Answers the sheet's route.
Route* openCountryPicker(QWidget* context, std::vector<Country> countries, const std::vector<QString>& selected,
                       std::function<void(std::vector<QString>)> onApply);

}  // namespace selvo::ui::security
