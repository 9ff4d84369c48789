#pragma once

#include <QString>
#include <Qt>

#include <vector>

class QColor;
class QFont;
class QLabel;
class QPainter;
class QRectF;

namespace selvo::ui {

struct TextSpan {
    QString text;
    bool matched = false;
    bool operator==(const TextSpan&) const = default;
};

// The text cut into unmatched and matched stretches: every occurrence of
// `query`, ignoring case and taking its characters literally.
[[nodiscard]] std::vector<TextSpan> matchedSpans(const QString& text, const QString& query);

// A label of the text with matches on a yellow ground in black.
QLabel* highlightMatchedText(const QString& text, const QString& query);

// `text` on one line of `box` from its reading edge in `direction`, in `color`
// with the matches of `query` on a yellow ground in black. The text keeps its
// own order (a phone reads left to right in an Arabic row too) and every space
// its place: it is laid out whole, the matches being formats of that one line.
// A match inside an Arabic word grounds the letters joined to it too, so the
// word keeps its shapes. A text wider than the box is cut at its end, without highlight.
void paintMatchedText(QPainter& painter, const QRectF& box, const QString& text, const QString& query,
                      const QFont& font, const QColor& color, Qt::LayoutDirection direction);

}  // namespace selvo::ui
