#include "selvo_deroruda/src/storefront/template_editor/drag_edge_scroll.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragMoveEvent>
#include <QScrollBar>

namespace selvo::ui {

DragEdgeScroll::DragEdgeScroll(QAbstractScrollArea* area, Clock* clock) : QObject(area), m_area(area), m_clock(clock)
{
    // Drags over the gaps between drop targets reach the viewport itself.
    area->viewport()->setAcceptDrops(true);
}

DragEdgeScroll::~DragEdgeScroll()
{
    if (m_watching)
        qApp->removeEventFilter(this);
}

Clock* DragEdgeScroll::clock() const
{
    if (m_clock)
        return m_clock;
    return RootScope::clockOf(m_area ? static_cast<const QObject*>(m_area.data()) : this);
}

void DragEdgeScroll::setDragsInProgress(int count)
{
    m_drags = std::max(0, count);
    // A drag's events go to the widget under the pointer that takes drops:
    // they are read on their way there, only while a drag runs.
    const bool watch = m_drags > 0;
    if (watch != m_watching) {
        m_watching = watch;
        if (watch)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    if (m_drags == 0)
        stopScrolling();
}

void DragEdgeScroll::pointerMoved(int y)
{
    if (m_drags <= 0 || !m_area) {
        stopScrolling();
        return;
    }
    const int height = m_area->viewport()->height();
    int wanted = 0;
    if (y < edgeBand)
        wanted = -1;
    else if (y > height - edgeBand)
        wanted = 1;
    if (wanted == 0) {
        stopScrolling();
        return;
    }
    if (m_timer && wanted == m_direction)
        return;
    stopScrolling();
    m_direction = wanted;
    m_timer = clock()->start(interval, true, this, [this] { tick(); });
}

void DragEdgeScroll::pointerEnded()
{
    stopScrolling();
}

void DragEdgeScroll::tick()
{
    if (!m_area || m_drags <= 0) {
        stopScrolling();
        return;
    }
    QScrollBar* bar = m_area->verticalScrollBar();
    const int next = std::clamp(bar->value() + m_direction * step, bar->minimum(), bar->maximum());
    if (next != bar->value())
        bar->setValue(next);
}

void DragEdgeScroll::stopScrolling()
{
    if (m_timer)
        m_timer->stop();
    m_timer.reset();
    m_direction = 0;
}

bool DragEdgeScroll::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* viewport = m_area ? m_area->viewport() : nullptr;
    if (!widget || !viewport || (widget != viewport && !viewport->isAncestorOf(widget)))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::DragLeave || type == QEvent::Drop)
        pointerEnded();
    else
        pointerMoved(widget->mapTo(viewport, static_cast<QDropEvent*>(event)->position().toPoint()).y());
    return QObject::eventFilter(watched, event);
}

}  // namespace selvo::ui
