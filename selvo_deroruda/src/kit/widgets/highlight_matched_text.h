#pragma once

#include <QString>

#include <vector>

class QLabel;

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

}  // namespace selvo::ui
