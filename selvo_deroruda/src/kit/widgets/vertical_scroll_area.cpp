#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

namespace selvo::ui {

VerticalScrollArea::VerticalScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The own bar, hidden, still holds the range, takes the wheel and the keys.
    QScrollBar* own = verticalScrollBar();
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setObjectName(QStringLiteral("floatingScrollBar"));
    m_bar->hide();
    connect(own, &QScrollBar::rangeChanged, this, &VerticalScrollArea::follow);
    connect(own, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

void VerticalScrollArea::follow()
{
    const QScrollBar* own = verticalScrollBar();
    m_bar->setRange(own->minimum(), own->maximum());
    m_bar->setPageStep(viewport()->height());
    m_bar->setSingleStep(own->singleStep());
    m_bar->setValue(own->value());
    m_bar->setVisible(own->maximum() > own->minimum());
    m_bar->raise();
}

void VerticalScrollArea::placeBar()
{
    const QRect inside = contentsRect();
    const int width = m_bar->sizeHint().width();
    const int x = isRightToLeft() ? inside.left() : inside.right() + 1 - width;
    m_bar->setGeometry(x, inside.top(), width, inside.height());
}

void VerticalScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeBar();
    follow();
}

void VerticalScrollArea::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange)
        placeBar();
}

bool VerticalScrollArea::focusNextPrevChild(bool next)
{
    // Qt hands the focus on through here when the focused control is hidden;
    // QScrollArea would then scroll to the control that took it.
    const QWidget* from = QApplication::focusWidget();
    if (from && isAncestorOf(from) && !from->isVisible())
        return QWidget::focusNextPrevChild(next);
    if (!QWidget::focusNextPrevChild(next))
        return false;
    // Only to a control inside: QScrollArea asks its own focusWidget(), which
    // still names the control left when the focus went out beside the area.
    if (QWidget* to = QApplication::focusWidget(); to && widget() && widget()->isAncestorOf(to))
        ensureWidgetVisible(to);
    return true;
}

}  // namespace selvo::ui
