#include "selvo_deroruda/src/kit/widgets/fitted_label.h"

#include "selvo_deroruda/src/kit/core/text_fit.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

int placeholderWidth(const QLineEdit* edit)
{
    // The size hint holds 17 "x" of text beside the icons, margins and frame.
    const QFontMetricsF metrics(edit->font());
    const double text = 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return edit->sizeHint().width() - int(text) + int(std::ceil(metrics.horizontalAdvance(edit->placeholderText()))) + 2;
}

void fitSearchBox(QWidget* box, const QLineEdit* edit, int room, int preferred)
{
    // What a frame adds around its field, on top of the field's own need.
    const int around = box == edit ? 0 : std::max(0, box->sizeHint().width() - edit->sizeHint().width());
    const int wide = std::max(preferred, around + placeholderWidth(edit));
    box->setFixedWidth(std::max(0, std::min(wide, room)));
}

FittedLabel::FittedLabel(int maxLines, const QString& text, QWidget* parent)
    : QLabel(text, parent), m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittedLabel::setMaxLines(int maxLines)
{
    m_maxLines = std::max(1, maxLines);
    updateGeometry();
    update();
}

QStringList FittedLabel::linesAt(int width) const
{
    const QMargins m = contentsMargins();
    return wrappedInOwnDirection(font(), text(), width - m.left() - m.right(), m_maxLines);
}

QSize FittedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int wide = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text().simplified()))) + m.left() + m.right();
    return {wide, heightForWidth(wide)};
}

QSize FittedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("W…")))) + m.left() + m.right(),
            int(std::ceil(metrics.height())) + m.top() + m.bottom()};
}

int FittedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int lines = std::max<int>(1, linesAt(width).size());
    return int(std::ceil(lines * QFontMetricsF(font()).lineSpacing())) + m.top() + m.bottom();
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF box = QRectF(contentsRect());
    const double line = QFontMetricsF(font()).lineSpacing();
    const QStringList lines = linesAt(width());
    const Qt::Alignment side = alignment() & Qt::AlignHCenter
                                   ? Qt::AlignHCenter
                                   : QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask) |
                                         Qt::AlignAbsolute;
    double top = box.top();
    if (alignment() & Qt::AlignVCenter)
        top += (box.height() - lines.size() * line) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += box.height() - lines.size() * line;
    for (const QString& text : lines) {
        p.drawText(QRectF(box.left(), top, box.width(), line), int(side | Qt::AlignVCenter | Qt::TextSingleLine), text);
        top += line;
    }
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const
{
    const QString shown = text();
    if (shown != m_text || font() != m_font || contentsMargins() != m_margins || margin() != m_margin ||
        indent() != m_indent) {
        m_text = shown;
        m_font = font();
        m_margins = contentsMargins();
        m_margin = margin();
        m_indent = indent();
        m_known.fill({});
    }
    for (const Known& known : m_known)
        if (known.width == width)
            return known.height;
    const int height = QLabel::heightForWidth(width);
    m_known[m_next] = {width, height};
    m_next = (m_next + 1) % m_known.size();
    return height;
}

}  // namespace selvo::ui
