#pragma once

#include <QFont>
#include <QString>

namespace selvo::ui {

// The flag of each interface language, drawn as emoji text.
inline constexpr char kArabicFlag[] = "🇵🇸";
inline constexpr char kEnglishFlag[] = "🇺🇸";
inline constexpr char kFrenchFlag[] = "🇫🇷";

// A font for flag emoji at `pixelSize`: the colour emoji font, or the kit's
// text font where the system has none.
[[nodiscard]] QFont flagFont(double pixelSize);

}  // namespace selvo::ui
