#include "selvo_deroruda/src/kit/widgets/highlight_matched_text.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace selvo::ui {

std::vector<TextSpan> matchedSpans(const QString& text, const QString& query)
{
    if (query.isEmpty())
        return {{text, false}};
    std::vector<TextSpan> spans;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        if (at > from)
            spans.push_back({text.mid(from, at - from), false});
        spans.push_back({text.mid(at, query.size()), true});
        from = at + query.size();
    }
    if (from < text.size() || spans.empty())
        spans.push_back({text.mid(from), false});
    return spans;
}

QLabel* highlightMatchedText(const QString& text, const QString& query)
{
    auto* label = new QLabel;
    if (query.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    QString html;
    for (const TextSpan& span : matchedSpans(text, query)) {
        if (span.matched)
            html += QStringLiteral("<span style=\"background-color:#FFEB3B; color:#000000;\">%1</span>")
                        .arg(span.text.toHtmlEscaped());
        else
            html += span.text.toHtmlEscaped();
    }
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    return label;
}

void paintMatchedText(QPainter& painter, const QRectF& box, const QString& text, const QString& query,
                      const QFont& font, const QColor& color, Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    if (query.isEmpty() || metrics.horizontalAdvance(text) > box.width()) {
        painter.drawText(box, int(startSide(direction) | Qt::AlignVCenter) | Qt::TextSingleLine,
                         elidedInOwnDirection(metrics, text, box.width()));
        return;
    }
    // Drawn as pieces, a piece's edge space went to the painter's side of it
    // in a row of the other direction ("0555 11 " + "22" read "0555 1122").
    const QString shown = leftToRightRunsKept(text);
    // Where each character of `text` is in `shown`, which only adds embeddings.
    std::vector<qsizetype> at(std::size_t(text.size()));
    for (qsizetype i = 0, j = 0; i < text.size(); ++i, ++j) {
        while (shown[j] != text[i])
            ++j;
        at[std::size_t(i)] = j;
    }
    // A format's edge cuts the text into runs shaped apart: one between two
    // joined Arabic letters (or before a mark) is moved out to the word's joints.
    const auto joinedAt = [&text](qsizetype i) {
        if (i <= 0 || i >= text.size())
            return false;
        if (text[i].joiningType() == QChar::Joining_Transparent)
            return true;
        qsizetype before = i - 1;
        while (before > 0 && text[before].joiningType() == QChar::Joining_Transparent)
            --before;
        const QChar::JoiningType a = text[before].joiningType(), b = text[i].joiningType();
        return (a == QChar::Joining_Dual || a == QChar::Joining_Causing || a == QChar::Joining_Left) &&
               (b == QChar::Joining_Dual || b == QChar::Joining_Causing || b == QChar::Joining_Right);
    };
    QTextCharFormat matched;
    matched.setBackground(QColor(Qt::yellow));
    matched.setForeground(QColor(Qt::black));
    QList<QTextLayout::FormatRange> formats;
    qsizetype from = 0, grounded = 0;  // grounded: the end of the last format, in `text`
    for (const TextSpan& span : matchedSpans(text, query)) {
        qsizetype start = from, end = from + span.text.size();
        from = end;
        if (!span.matched)
            continue;
        while (joinedAt(start))
            --start;
        while (joinedAt(end))
            ++end;
        if (!formats.isEmpty() && start <= grounded) {
            formats.back().length = int(at[std::size_t(end - 1)] + 1 - formats.back().start);
        } else {
            formats.push_back({int(at[std::size_t(start)]), int(at[std::size_t(end - 1)] + 1 - at[std::size_t(start)]), matched});
        }
        grounded = end;
    }
    const bool ownRtl = text.isRightToLeft();
    QTextOption option(Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(ownRtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    QTextLayout layout(shown, font, painter.device());
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    layout.draw(&painter, QPointF(box.left(), box.top() + (box.height() - line.height()) / 2));
}

}  // namespace selvo::ui
