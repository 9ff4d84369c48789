#include "selvo_deroruda/src/kit/widgets/highlight_matched_text.h"

#include <QLabel>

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

}  // namespace selvo::ui
