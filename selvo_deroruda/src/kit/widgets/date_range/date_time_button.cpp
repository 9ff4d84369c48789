#include "selvo_deroruda/src/kit/widgets/date_range/date_time_button.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QFontMetricsF>
#include <QPainter>

namespace selvo::ui {

namespace {

constexpr int padding = 10;
constexpr int captionHeight = 16;
constexpr int valueHeight = 20;
constexpr int gap = 4;
constexpr int iconSize = 16;

QFont captionFont(const Theme& theme)
{
    return theme.text.bodySmall.withSize(11).font();
}

}  // namespace

DateTimeButton::DateTimeButton(Options options, QWidget* parent)
    : TapTarget(options.onTap, parent), m_options(std::move(options))
{
    setAccessibleName(m_options.label);
    setProperty("ownFocusMark", true);  // the focus mark is painted here
}

void DateTimeButton::setLabel(const QString& label)
{
    if (label == m_options.label)
        return;
    m_options.label = label;
    setAccessibleName(label);
    update();
}

void DateTimeButton::setValue(const QString& value)
{
    if (value == m_options.value)
        return;
    m_options.value = value;
    update();
}

QSize DateTimeButton::sizeHint() const
{
    const QFontMetrics fm(RootScope::themeOf(this).text.bodySmall.font());
    return {2 * padding + iconSize + 6 + fm.horizontalAdvance(m_options.value),
            2 * padding + captionHeight + gap + valueHeight};
}

QSize DateTimeButton::minimumSizeHint() const
{
    return {2 * padding + iconSize + 24, sizeHint().height()};
}

void DateTimeButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const QColor text = theme.colors.onSurface;
    const QColor muted = withOpacity(text, 0.6);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(dir);  // leading alignment follows the widget, not the application
    const QPainterPath shape = roundedRect(box, 8);
    if (isHovered())
        p.fillPath(shape, withOpacity(text, 0.04));
    p.setPen(QPen(showsFocusMark(this) ? theme.colors.primary : theme.dividerColor, 1));
    p.drawPath(shape);

    const QRectF outer = rect();
    const double inner = width() - 2 * padding;
    p.setFont(captionFont(theme));
    p.setPen(muted);
    p.drawText(mirrored(QRectF(padding, padding, inner, captionHeight), outer, dir),
               Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, m_options.label);

    const double y = padding + captionHeight + gap;
    paintGlyph(p, mirrored(QRectF(padding, y + (valueHeight - iconSize) / 2.0, iconSize, iconSize), outer, dir),
               m_options.icon, muted, iconSize, dir == Qt::RightToLeft);
    const QFont valueFont = theme.text.bodySmall.font();
    const double valueX = padding + iconSize + 6;
    const double valueWidth = std::max(0.0, width() - padding - valueX);
    p.setFont(valueFont);
    p.setPen(text);
    const QString shown = elidedInOwnDirection(QFontMetricsF(valueFont), m_options.value, valueWidth);
    p.drawText(mirrored(QRectF(valueX, y, valueWidth, valueHeight), outer, dir),
               Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shown);
}

}  // namespace selvo::ui
