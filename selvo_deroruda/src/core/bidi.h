#pragma once

#include <QString>

namespace selvo::ui {

// `text` in quotes inside a right-to-left sentence: a right-to-left mark on
// each side gives the quotes the sentence's direction, so a Latin name keeps
// them around it, and it wraps like any other words. (An isolate split over
// two lines was laid out out of order and cut at the label's edge.)
[[nodiscard]] inline QString quotedInRightToLeft(const QString& text)
{
    const QChar mark(0x200F);
    return mark + QLatin1Char('"') + text + QLatin1Char('"') + mark;
}

}  // namespace selvo::ui
