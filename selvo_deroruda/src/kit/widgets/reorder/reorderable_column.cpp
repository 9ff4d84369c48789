#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// Watches one item: press, then movement (wide windows) or a long press
// (compact ones) starts the drag of its enclosing column.
class DragHandleFilter final : public QObject {
public:
    DragHandleFilter(QWidget* item, int index) : QObject(item), m_item(item), m_index(index) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_item)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            m_pressed = true;
            m_pressGlobal = mouse->globalPosition().toPoint();
            m_lastGlobal = m_pressGlobal;
            m_column = enclosingReorderableColumn(m_item);
            if (m_column && !isDesktopForReorder(m_item)) {
                m_longPress = RootScope::clockOf(m_item)->start(milliseconds(kLongPressMs), false, this, [this] {
                    if (m_pressed && m_column && !m_column->isDragging())
                        start(m_lastGlobal);
                });
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (!m_pressed || !m_column)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                m_pressed = false;
                m_longPress.reset();
                return false;
            }
            m_lastGlobal = mouse->globalPosition().toPoint();
            if (m_column->isDragging()) {
                m_column->dragTo(m_lastGlobal);
                return true;
            }
            if (isDesktopForReorder(m_item)
                && (m_lastGlobal - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
                start(m_pressGlobal);
                m_column->dragTo(m_lastGlobal);
                return true;
            }
            if (!isDesktopForReorder(m_item)
                && (m_lastGlobal - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
                m_longPress.reset();  // a scroll, not a long press
            return false;
        }
        case QEvent::MouseButtonRelease: {
            m_pressed = false;
            m_longPress.reset();
            if (m_column && m_column->isDragging()) {
                m_item->releaseMouse();
                m_column->endDrag(true);
                return true;  // a drop is not a tap
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    // Once dragging, the item takes every mouse event until the release, even
    // where a child under the pointer would handle it.
    void start(QPoint globalPos)
    {
        m_column->beginDrag(m_index, globalPos);
        m_item->grabMouse();
    }

    QWidget* m_item;
    int m_index;
    bool m_pressed = false;
    QPoint m_pressGlobal;
    QPoint m_lastGlobal;
    QPointer<ReorderableColumn> m_column;
    std::unique_ptr<ClockTimer> m_longPress;
};

}  // namespace

ReorderableColumn::ReorderableColumn(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);  // the height of its items, no more
}

ReorderableColumn::~ReorderableColumn() = default;

QSize ReorderableColumn::sizeHint() const
{
    // Its height is at most its hint (the policy): the hint follows the width.
    const QSize hint = QWidget::sizeHint();
    return width() > 0 && hasHeightForWidth() ? QSize(hint.width(), heightForWidth(width())) : hint;
}

void ReorderableColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}

void ReorderableColumn::setItems(const QList<QWidget*>& items)
{
    endDrag(false);
    for (QWidget* old : std::as_const(m_items)) {
        if (!items.contains(old))
            retireWidget(old);  // its names go at once, its focus to the new item of its name
    }
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    m_items = items;
    for (QWidget* item : items)
        m_layout->addWidget(item);
    updateGeometry();
}

void ReorderableColumn::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

int ReorderableColumn::dropPositionAt(int y) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect g = m_items[i]->geometry();
        if (y < g.center().y())
            return i;
    }
    return static_cast<int>(m_items.size());
}

void ReorderableColumn::beginDrag(int index, QPoint globalPos)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_dragIndex = index;
    auto* effect = new QGraphicsOpacityEffect(m_items[index]);
    effect->setOpacity(0.55);
    m_items[index]->setGraphicsEffect(effect);
    m_dropPosition = dropPositionAt(mapFromGlobal(globalPos).y());
    update();
}

void ReorderableColumn::dragTo(QPoint globalPos)
{
    if (m_dragIndex < 0)
        return;
    const int position = dropPositionAt(mapFromGlobal(globalPos).y());
    if (position != m_dropPosition) {
        m_dropPosition = position;
        update();
    }
}

void ReorderableColumn::endDrag(bool drop)
{
    if (m_dragIndex < 0)
        return;
    const int from = m_dragIndex;
    const int to = m_dropPosition;
    if (from < m_items.size())
        m_items[from]->setGraphicsEffect(nullptr);
    m_dragIndex = -1;
    m_dropPosition = -1;
    update();
    if (drop && to >= 0 && to != from && to != from + 1 && onReorder) {
        // The owner usually rebuilds the items: report once the press is over.
        auto report = onReorder;
        QMetaObject::invokeMethod(this, [report, from, to] { report(from, to); }, Qt::QueuedConnection);
    }
}

void ReorderableColumn::paintEvent(QPaintEvent*)
{
    if (m_dragIndex < 0 || m_dropPosition < 0)
        return;
    QPainter p(this);
    int y = 0;
    if (m_items.isEmpty())
        return;
    if (m_dropPosition >= m_items.size())
        y = m_items.last()->geometry().bottom() + 1;
    else
        y = m_items[m_dropPosition]->geometry().top() - 1;
    p.fillRect(QRect(0, std::max(0, y - 1), width(), 3), RootScope::themeOf(this).colors.primary);
}

ReorderableColumn* enclosingReorderableColumn(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* column = qobject_cast<ReorderableColumn*>(w))
            return column;
    return nullptr;
}

bool isDesktopForReorder(const QWidget* context)
{
    return context->window()->width() >= 500;
}

QWidget* reorderableDragHandle(QWidget* item, int index)
{
    item->installEventFilter(new DragHandleFilter(item, index));
    return item;
}

}  // namespace selvo::ui
