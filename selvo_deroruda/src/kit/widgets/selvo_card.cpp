#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

SelvoCard::SelvoCard(QWidget* parent) : SelvoCard(Options{}, parent) {}

SelvoCard::SelvoCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    setProperty("focusRadius", m_options.radius);  // the focus ring follows the card's corners
}

void SelvoCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_options.onTap || findChild<QObject*>(QStringLiteral("tapKeys"), Qt::FindDirectChildrenOnly))
        return;
    // A card one can click is one the keys reach and press, unless it holds
    // controls of its own: the keys go to them.
    const QList<QWidget*> inside = findChildren<QWidget*>();
    if (std::any_of(inside.begin(), inside.end(), [this](QWidget* w) {
            return !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this);
        }))
        return;
    tapOnKeys(this, [this] {
        const std::function<void()> tap = m_options.onTap;  // the tap may delete the card
        if (tap)
            tap();
    });
}

void SelvoCard::setChild(QWidget* child)
{
    m_layout->addWidget(child);
}

void SelvoCard::setOptions(Options options)
{
    m_options = std::move(options);
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    update();
}

QColor SelvoCard::fillColor() const
{
    QColor c = m_options.color.isValid() ? m_options.color : RootScope::themeOf(this).cardColor;
    if (m_options.blur)
        c.setAlpha(m_options.blurAlpha);
    return c;
}

void SelvoCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const QColor fill = fillColor();
    const QColor side = m_options.side.value_or(withAlpha(theme.colors.outline, 50));
    const std::size_t look = qHashMulti(0, fill.rgba64(), side.rgba64(), m_options.radius, m_options.sideWidth,
                                        m_options.blur.has_value(), theme.isDark());
    m_painted.paint(*this, look, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath outline = roundedRect(r, m_options.radius);
        if (m_options.blur) {
            QLinearGradient sheen(r.topLeft(), r.bottomRight());
            const QColor base = theme.isDark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
            sheen.setColorAt(0, withOpacity(base, 0.05));
            sheen.setColorAt(1, withOpacity(base, 0.02));
            p.fillPath(outline, sheen);
        }
        p.fillPath(squircle(r.adjusted(1, 1, -1, -1), std::max(0.0, m_options.radius - 1)), fill);
        if (side.alpha() > 0 && m_options.sideWidth > 0) {
            p.setPen(QPen(side, m_options.sideWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(outline);
        }
    });
}

void SelvoCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_options.clip)
        setMask(QRegion(roundedRect(rect(), m_options.radius).toFillPolygon().toPolygon()));
}

void SelvoCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_options.onTap && rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton) {
        m_options.onTap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace selvo::ui
