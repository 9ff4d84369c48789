#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QPainter;
class QRectF;

namespace selvo::ui {

// The flag of each interface language, drawn as emoji text.
inline constexpr char kArabicFlag[] = "🇵🇸";
inline constexpr char kEnglishFlag[] = "🇺🇸";
inline constexpr char kFrenchFlag[] = "🇫🇷";

// A font for flag emoji at `pixelSize`: the colour emoji font, or the kit's
// text font where the system has none.
[[nodiscard]] QFont flagFont(double pixelSize);

// Draws `flag` centred in `box`, `pixelSize` wide: the flags above as painted
// pictures on every system, any other as text in the flag font.
void paintFlag(QPainter& p, const QRectF& box, const QString& flag, double pixelSize);

// The painted picture of one of the flags above; false (nothing drawn) for
// any other text.
bool paintFlagPicture(QPainter& p, const QRectF& box, const QString& flag, double pixelSize);

// One of the flags above as a button's icon; a null icon for any other text.
[[nodiscard]] QIcon flagIcon(const QString& flag, double pixelSize);

// Shows `flag` in `label`: its text in the flag font, or the painted picture.
void showFlag(QLabel* label, const QString& flag, double pixelSize);

}  // namespace selvo::ui
