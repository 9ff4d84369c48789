#pragma once

#include <QFont>
#include <QString>

namespace selvo::ui {

// The flag of each interface language, drawn as emoji text.
inline constexpr char kArabicFlag[] = "🇵🇸";
inline constexpr char kEnglishFlag[] = "🇺🇸";
inline constexpr char kFrenchFlag[] = "🇫🇷";

// A font for flag emoji at `pixelSize`: the colour emoji font first, then the
// kit's text font.
[[nodiscard]] QFont flagFont(double pixelSize);

}  // namespace selvo::ui
