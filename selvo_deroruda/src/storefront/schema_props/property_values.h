#pragma once

// The readers and writers of the property fields, apart from their widgets:
// colours, numbers, slider set-up, date and time texts, select matching and
// the code language.

#include "selvo/actions/action_results.h"
#include "selvo/core/json.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::template_doc {
struct PropToolSlider;
struct SelectOptionEntry;
}  // namespace selvo::template_doc

namespace selvo::ui {

// A colour value as 32-bit ARGB: an integer's low 32 bits, a text in decimal
// or "0x" hexadecimal; anything else (also a text too long for 64 bits)
// opaque white.
[[nodiscard]] quint32 propColorValue(const Json& value);
// "#AARRGGBB" in upper case.
[[nodiscard]] QString propColorLabel(quint32 argb);

// A typed number: finite, blanks around allowed; none otherwise.
[[nodiscard]] std::optional<double> parsePropNumber(const QString& text);

// How a slider prop is shown. A step of 0 or less, or more than 1000
// divisions, gives a continuous slider (no divisions); a maximum not above
// the minimum disables the slider (its number box still edits).
struct PropSliderSetup final {
    double min = 0;
    double max = 100;
    double step = 1;
    std::optional<int> divisions;
    bool enabled = true;
    bool operator==(const PropSliderSetup&) const = default;
};
[[nodiscard]] PropSliderSetup propSliderSetup(const template_doc::PropToolSlider& tool);
// (max − min) / step, rounded with halves away from zero.
[[nodiscard]] long long propSliderDivisions(double min, double max, double step);
// Where the slider shows a stored value: a value outside the bounds at the
// nearest bound (nothing is written), none at the minimum.
[[nodiscard]] double propSliderPosition(const PropSliderSetup& setup, const std::optional<Json>& value);
// The number box after a drag: the value clamped to the bounds, truncated.
[[nodiscard]] QString propSliderBoxText(const PropSliderSetup& setup, double value);
// The box's checks when a form validates it (texts in Arabic as they stand).
[[nodiscard]] std::optional<QString> propSliderBoxError(const PropSliderSetup& setup, const QString& text);

// "2025-03-14".
[[nodiscard]] QString propDateText(const QDate& date);
// "2025-03-14T09:30:00.000", local time without zone.
[[nodiscard]] QString propDateTimeText(const QDate& date, int hour, int minute);
// "09:30" in Latin digits, whatever the locale.
[[nodiscard]] QString propTimeText(int hour, int minute);
// The date picker's range around today: 1 January ten years before to 1 January ten years after.
[[nodiscard]] std::pair<QDate, QDate> propDatePickerRange(const QDate& today);

// The option whose value equals the value's text form; none when no option does.
[[nodiscard]] std::optional<std::size_t> propSelectedOption(const std::vector<template_doc::SelectOptionEntry>& options,
                                                            const std::optional<Json>& value);
// The language whose name equals the tool's, in any letter case; html otherwise.
[[nodiscard]] GenerateSimpleCodeLanguage propCodeLanguage(const std::string& lang);

// A value's text form as the fields show it: texts as they are, other values as JSON.
[[nodiscard]] QString propValueText(const Json& value);

}  // namespace selvo::ui
