#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace selvo::ui {

TabChip::TabChip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_underline = new Animation(RootScope::clockOf(this), milliseconds(300), Curve::easeInOut, this);
    m_underline->setRaw(m_options.selected ? 1 : 0);
    connect(m_underline, &Animation::changed, this, qOverload<>(&QWidget::update));
    setFont(RootScope::themeOf(nullptr).text.titleSmall.font());
}

void TabChip::setSelected(bool selected)
{
    if (selected == m_options.selected)
        return;
    m_options.selected = selected;
    if (selected)
        m_underline->forward();
    else
        m_underline->reverse();
    update();
}

void TabChip::setOptions(Options options)
{
    const bool selected = options.selected;
    options.selected = m_options.selected;
    m_options = std::move(options);
    setSelected(selected);
    updateGeometry();
    update();
}

QColor TabChip::baseColor() const
{
    return m_options.color.isValid() ? m_options.color : RootScope::themeOf(this).colors.primary;
}

QColor TabChip::labelColor() const
{
    return m_options.selected ? textColor(baseColor()) : baseColor();
}

QFont TabChip::badgeFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

QSize TabChip::sizeHint() const
{
    // Measured as painted (fractional advances), with room at both ends.
    const QFontMetricsF fm(font());
    double w = 12 + fm.horizontalAdvance(m_options.label) + 12;
    if (m_options.icon)
        w += 18 + 6;
    if (!m_options.trailing.isEmpty())
        w += fm.horizontalAdvance(m_options.trailing) + 8;
    if (m_options.badge)
        w += QFontMetricsF(badgeFont()).horizontalAdvance(*m_options.badge) + 12 + 12;
    return {int(std::ceil(w)) + 1, 36 + 2 + 3};
}

void TabChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = baseColor();
    const QRectF chip(0, 0, width(), 36);
    if (m_options.selected)
        p.fillPath(roundedRect(chip, 14), c);
    else if (m_hovered)
        p.fillPath(roundedRect(chip, 14), withOpacity(c, 0.08));
    const QColor fg = labelColor();
    const Qt::LayoutDirection dir = layoutDirection();
    double x = 12;
    p.setFont(font());
    const QFontMetricsF fm(font());
    if (m_options.icon) {
        paintGlyph(p, mirrored(QRectF(x, 9, 18, 18), chip, dir), *m_options.icon, fg, 18, dir == Qt::RightToLeft);
        x += 24;
    }
    p.setPen(fg);
    const double lw = fm.horizontalAdvance(m_options.label);
    p.drawText(mirrored(QRectF(x, 0, lw + 1, 36), chip, dir), Qt::AlignCenter, m_options.label);
    x += lw + 8;
    if (!m_options.trailing.isEmpty())
        p.drawText(mirrored(QRectF(x, 0, fm.horizontalAdvance(m_options.trailing) + 1, 36), chip, dir),
                   Qt::AlignCenter, m_options.trailing);
    if (m_options.badge) {
        const QFont bf = badgeFont();
        const double bw = QFontMetricsF(bf).horizontalAdvance(*m_options.badge) + 12;
        const QRectF pill = mirrored(QRectF(x, 8, bw, 20), chip, dir);
        p.fillPath(roundedRect(pill, 10), withOpacity(c, 0.2));
        p.setFont(bf);
        p.drawText(pill, Qt::AlignCenter, *m_options.badge);
        p.setFont(font());
    }
    const double uw = std::min(underlineWidth(), width() - 16.0);
    if (uw > 0) {
        QPainterPath line;
        line.addRoundedRect(QRectF((width() - uw) / 2, 38, uw, 5), 4, 4);
        p.save();
        p.setClipRect(QRectF(0, 38, width(), 3));
        p.fillPath(line, c);
        p.restore();
    }
}

void TabChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TabChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TabChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_options.onTap)
        m_options.onTap();
}

}  // namespace selvo::ui
