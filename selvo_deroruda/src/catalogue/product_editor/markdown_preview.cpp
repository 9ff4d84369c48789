#include "selvo_deroruda/src/catalogue/product_editor/markdown_preview.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QPainter>

namespace selvo::ui {

std::vector<PreviewLine> previewLines(const QString& markdown)
{
    using K = PreviewLine::Kind;
    std::vector<PreviewLine> out;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            out.push_back({K::gap, {}});
        else if (line.startsWith(QLatin1String("# ")))
            out.push_back({K::heading1, line.mid(2)});
        else if (line.startsWith(QLatin1String("## ")))
            out.push_back({K::heading2, line.mid(3)});
        else if (line.startsWith(QLatin1String("### ")))
            out.push_back({K::heading3, line.mid(4)});
        else if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* ")))
            out.push_back({K::bullet, line.mid(2)});
        else if (trimmed == QLatin1String("---"))
            out.push_back({K::rule, {}});
        else
            out.push_back({K::text, line});
    }
    return out;
}

ProductMarkdownPreview::ProductMarkdownPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productMarkdownPreview"));
}

void ProductMarkdownPreview::setMarkdown(const QString& markdown)
{
    m_lines = previewLines(markdown);
    update();
}

void ProductMarkdownPreview::paintEvent(QPaintEvent*)
{
    using K = PreviewLine::Kind;
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int align = startSide(layoutDirection()) | Qt::TextWordWrap;
    const int width = this->width();
    double y = 0;
    for (const PreviewLine& line : m_lines) {
        if (y > height())
            break;
        if (line.kind == K::gap) {
            y += 8;
            continue;
        }
        if (line.kind == K::rule) {
            y += 8;
            p.fillRect(QRectF(0, y, width, 1), theme.colors.outlineVariant);
            y += 9;
            continue;
        }
        QFont font = this->font();
        double above = 0, below = 6;
        switch (line.kind) {
        case K::heading1: font.setPixelSize(28); font.setWeight(QFont::Bold); above = 4; below = 8; break;
        case K::heading2: font.setPixelSize(24); font.setWeight(QFont::Bold); above = 4; below = 8; break;
        case K::heading3: font.setPixelSize(16); font.setWeight(QFont::Bold); above = 4; below = 6; break;
        case K::bullet: font.setPixelSize(14); below = 4; break;
        default: font.setPixelSize(14); break;
        }
        p.setFont(font);
        p.setPen(theme.colors.onSurface);
        y += above;
        QRectF area(0, y, width, 10000);
        QString text = line.text;
        if (line.kind == K::bullet) {
            const QString dot = QStringLiteral("• ");
            const double dotWidth = QFontMetricsF(font).horizontalAdvance(dot);
            area = rtl ? QRectF(0, y, width - 16 - dotWidth, 10000) : QRectF(16 + dotWidth, y, width - 16 - dotWidth, 10000);
            const QRectF dotRect = rtl ? QRectF(width - 16 - dotWidth, y, dotWidth, 100) : QRectF(16, y, dotWidth, 100);
            p.drawText(dotRect, Qt::AlignLeft | Qt::AlignAbsolute, dot);
        }
        const QRectF used = p.boundingRect(area, align, text);
        p.drawText(area, align, text);
        y += used.height() + below;
    }
}

}  // namespace selvo::ui
