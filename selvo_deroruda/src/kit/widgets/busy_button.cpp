#include "selvo_deroruda/src/kit/widgets/busy_button.h"

#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QEvent>
#include <QPixmap>

namespace selvo::ui {

BusyButton::BusyButton(const QString& text, Glyph icon, QWidget* parent)
    : QPushButton(text, parent), m_glyph(std::move(icon))
{
    setIconSize(QSize(16, 16));
    refreshIcon();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setRouteWorking(this, busy);  // a route left by its page waits for the work
    if (busy && !m_logo) {
        m_logo = new SelvoAnimatedLogo(this);
        m_logo->setFixedSize(16, 16);
        m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_logo)
        m_logo->setVisible(busy);
    refreshIcon();
    resizeEvent(nullptr);
}

void BusyButton::setGlyph(Glyph icon)
{
    m_glyph = std::move(icon);
    refreshIcon();
}

void BusyButton::refreshIcon()
{
    if (m_busy) {
        QPixmap empty(16, 16);
        empty.fill(Qt::transparent);
        setIcon(QIcon(empty));
    } else if (m_glyph.isNull()) {
        // No room kept for an icon: the label stands centred.
        setIcon(QIcon());
    } else {
        // In the button's own direction: a dialog fixed right to left in a French window turns its arrows too.
        setIcon(glyphIcon(m_glyph, palette().color(QPalette::ButtonText), 16, layoutDirection() == Qt::RightToLeft));
    }
}

void BusyButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutDirectionChange)
        refreshIcon();
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    if (event)
        QPushButton::resizeEvent(event);
    if (!m_logo)
        return;
    // Where the style draws the icon: after the padding, before the text.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int content = 16 + 4 + textWidth;
    int x = (width() - content) / 2;
    if (isRightToLeft())
        x = width() - x - 16;
    m_logo->move(x, (height() - 16) / 2);
}

}  // namespace selvo::ui
