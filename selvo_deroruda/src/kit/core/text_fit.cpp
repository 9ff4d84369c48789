#include "selvo_deroruda/src/kit/core/text_fit.h"

#include "selvo_deroruda/src/kit/core/bidi.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

TextCutListener& textCutListener()
{
    static TextCutListener listener;
    return listener;
}

}  // namespace

void setTextCutListener(TextCutListener listener)
{
    textCutListener() = std::move(listener);
}

bool textCutsHeard()
{
    return bool(textCutListener());
}

void reportTextCut(const QString& text, double width, const QWidget* where)
{
    if (textCutListener())
        textCutListener()(text, width, where);
}

QStringList wrappedInOwnDirection(const QFont& font, const QString& text, double width, int maxLines)
{
    QStringList lines;
    const QString whole = text.simplified();
    if (whole.isEmpty() || maxLines < 1 || width <= 0)
        return lines;
    QTextLayout layout(whole, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(whole.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> ranges;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const QFontMetricsF metrics(font);
    for (std::size_t i = 0; i < ranges.size() && lines.size() < maxLines; ++i) {
        const bool last = lines.size() == maxLines - 1;
        const QString part = (last ? whole.mid(ranges[i].first) : whole.mid(ranges[i].first, ranges[i].second)).trimmed();
        if (!part.isEmpty())
            lines.append(elidedInOwnDirection(metrics, part, width));
    }
    return lines;
}

QFont shrunkToFit(const QFont& font, const QString& text, double width, int minimumPixelSize)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || advance <= 0)
        return font;
    QFont smaller = font;
    const double size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height() * 0.75;
    int pixels = std::max(minimumPixelSize, int(std::floor(size * width / advance)));
    smaller.setPixelSize(pixels);
    // Widths do not scale exactly with the size: step down until it fits.
    while (pixels > minimumPixelSize && QFontMetricsF(smaller).horizontalAdvance(text) > width)
        smaller.setPixelSize(--pixels);
    return smaller;
}

}  // namespace selvo::ui
