#include "selvo_deroruda/widgets/date_range/preset_button.h"

#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"

#include <QPainter>

namespace selvo::ui {

namespace {

constexpr int rowHeight = 40;
constexpr int padding = 16;
constexpr int iconSize = 18;
constexpr int checkSize = 16;

}  // namespace

Glyph datePresetIcon(DatePreset preset)
{
    switch (preset) {
    case DatePreset::today: return icons::rounded("today");
    case DatePreset::lastTwoHours: return icons::rounded("schedule");
    case DatePreset::yesterday: return icons::rounded("calendar_view_day");
    case DatePreset::lastDay: return icons::rounded("nest_clock_farsight_analog");
    case DatePreset::lastSevenDays: return icons::rounded("date_range");
    case DatePreset::thisWeek: return icons::rounded("view_week");
    case DatePreset::thisMonth: return icons::rounded("calendar_month");
    }
    return {};
}

PresetButton::PresetButton(Options options, QWidget* parent)
    : TapTarget(options.onTap, parent), m_options(std::move(options))
{
    setAccessibleName(datePresetLabel(m_options.preset));
}

void PresetButton::setSelected(bool selected)
{
    if (selected == m_options.selected)
        return;
    m_options.selected = selected;
    update();
}

QSize PresetButton::sizeHint() const
{
    const QFontMetrics fm(RootScope::themeOf(this).text.labelLarge.font());
    return {2 * padding + iconSize + 12 + fm.horizontalAdvance(datePresetLabel(m_options.preset)) + 8 + checkSize,
            rowHeight};
}

void PresetButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const bool selected = m_options.selected;
    const QColor fg = selected ? c.onPrimaryContainer : c.primary;
    const Qt::LayoutDirection dir = layoutDirection();
    const bool rtl = dir == Qt::RightToLeft;
    const QRectF outer = rect();
    const QRectF box = outer.adjusted(0.5, 0.5, -0.5, -0.5);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(dir);  // leading alignment follows the widget, not the application
    const QPainterPath shape = roundedRect(box, box.height() / 2);
    if (selected)
        p.fillPath(shape, withOpacity(c.primaryContainer, 0.3));
    if (isHovered())
        p.fillPath(shape, withOpacity(fg, 0.08));
    p.setPen(QPen(selected ? c.primary : (hasFocus() ? c.primary : c.outline), 1));
    p.drawPath(shape);

    const double top = (height() - iconSize) / 2.0;
    paintGlyph(p, mirrored(QRectF(padding, top, iconSize, iconSize), outer, dir), datePresetIcon(m_options.preset), fg,
               iconSize, rtl);
    const double labelX = padding + iconSize + 12;
    const double labelEnd = width() - padding - (selected ? checkSize + 8 : 0);
    p.setFont(theme.text.labelLarge.font());
    p.setPen(fg);
    p.drawText(mirrored(QRectF(labelX, 0, std::max(0.0, labelEnd - labelX), height()), outer, dir),
               Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, datePresetLabel(m_options.preset));
    if (selected) {
        const QRectF check(width() - padding - checkSize, (height() - checkSize) / 2.0, checkSize, checkSize);
        paintGlyph(p, mirrored(check, outer, dir), icons::check(), fg, checkSize, rtl);
    }
}

}  // namespace selvo::ui
