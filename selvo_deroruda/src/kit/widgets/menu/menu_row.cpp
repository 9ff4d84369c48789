#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace selvo::ui {

MenuRow::MenuRow(Glyph icon, QString title, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_title(std::move(title))
    , m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void MenuRow::setIcon(Glyph icon)
{
    m_icon = std::move(icon);
    update();
}

void MenuRow::setFlag(QString flag, double size)
{
    m_flag = std::move(flag);
    m_flagSize = size;
    update();
}

void MenuRow::setTitle(QString title)
{
    if (title == m_title)
        return;
    m_title = std::move(title);
    updateGeometry();
    update();
}

void MenuRow::setTrailing(Trailing trailing)
{
    m_trailing = trailing;
    update();
}

void MenuRow::trigger()
{
    if (isEnabled() && m_onTap)
        m_onTap();
}

QSize MenuRow::sizeHint() const
{
    const QFontMetrics fm(RootScope::themeOf(this).text.bodyMedium.withWeight(500).font());
    return {4 + 8 + 32 + 12 + fm.horizontalAdvance(m_title) + 12 + 20 + 12, 48};
}

void MenuRow::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (m_hover || showsFocusMark(this))
        p.fillPath(roundedRect(outer, 14), withOpacity(c.onSurface, 0.06));

    const QRectF area(rect());
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF circle = mirrored(QRectF(outer.left() + 8, outer.center().y() - 16, 32, 32), area, direction);
    if (!m_flag.isEmpty()) {
        p.setPen(c.onSurface);
        paintFlag(p, circle, m_flag, m_flagSize);
    } else if (!m_icon.isNull()) {
        if (m_tinted) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(c.primary, 0.10));
            p.drawEllipse(circle);
        }
        paintGlyph(p, circle, m_icon, c.primary, 20, direction == Qt::RightToLeft);
    }

    const QRectF trailing = mirrored(QRectF(outer.right() - 8 - 20, outer.center().y() - 10, 20, 20), area, direction);
    if (m_trailing != Trailing::none) {
        const Glyph glyph = m_trailing == Trailing::check ? icons::check()
                            : m_trailing == Trailing::expand ? icons::rounded("expand_more")
                                                             : icons::rounded("expand_less");
        paintGlyph(p, trailing, glyph, m_trailing == Trailing::check ? c.primary : c.onSurfaceVariant, 20);
    }

    const double textStart = outer.left() + 8 + 32 + 12;
    const double textEnd = outer.right() - 8 - (m_trailing == Trailing::none ? 0 : 28);
    const QRectF titleBox = mirrored(QRectF(textStart, outer.top(), std::max(0.0, textEnd - textStart), outer.height()),
                                     area, direction);
    p.setFont(theme.text.bodyMedium.withWeight(500).font());
    p.setPen(isEnabled() ? c.onSurface : withOpacity(c.onSurface, 0.38));
    const int align = startSide(direction) | Qt::AlignVCenter;
    p.drawText(titleBox, align, elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_title, int(titleBox.width())));
}

void MenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

void MenuRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuRow::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void MenuRow::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace selvo::ui
