#include "selvo_deroruda/src/kit/widgets/date_range/preset_button.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QPainter>

namespace selvo::ui {

namespace {

constexpr int rowHeight = 40;
constexpr int presetPadding = 16;
constexpr int presetIconSize = 18;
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
    setAccessibleName(label());
    setProperty("ownFocusMark", true);  // the focus mark is painted here
}

QString PresetButton::label() const
{
    return m_options.label.value_or(datePresetLabel(m_options.preset));
}

void PresetButton::setLabel(const QString& label)
{
    if (m_options.label == label)
        return;
    m_options.label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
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
    return {2 * presetPadding + presetIconSize + 12 + fm.horizontalAdvance(label()) + 8 + checkSize,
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
    p.setPen(QPen(selected ? c.primary : (showsFocusMark(this) ? c.primary : c.outline), 1));
    p.drawPath(shape);

    const double top = (height() - presetIconSize) / 2.0;
    paintGlyph(p, mirrored(QRectF(presetPadding, top, presetIconSize, presetIconSize), outer, dir), m_options.icon.value_or(datePresetIcon(m_options.preset)), fg,
               presetIconSize, rtl);
    const double labelX = presetPadding + presetIconSize + 12;
    const double labelEnd = width() - presetPadding - (selected ? checkSize + 8 : 0);
    p.setFont(theme.text.labelLarge.font());
    p.setPen(fg);
    p.drawText(mirrored(QRectF(labelX, 0, std::max(0.0, labelEnd - labelX), height()), outer, dir),
               Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, label());
    if (selected) {
        const QRectF check(width() - presetPadding - checkSize, (height() - checkSize) / 2.0, checkSize, checkSize);
        paintGlyph(p, mirrored(check, outer, dir), icons::check(), fg, checkSize, rtl);
    }
}

}  // namespace selvo::ui
