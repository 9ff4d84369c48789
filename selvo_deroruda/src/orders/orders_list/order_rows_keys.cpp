// The orders list from the keys: the arrows walk its rows, Enter opens the
// current one, Space ticks it and the menu key opens its menu, each only on a
// row shown as current (the first such key shows it).
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace selvo::ui {

std::vector<std::string> OrderRowsView::shownOrderIds() const
{
    std::vector<std::string> ids;
    const auto add = [&ids](const OrderListItem& item) {
        if (const auto* row = std::get_if<order_list_item::OrderItem>(&item); row && row->order)
            ids.push_back(row->order->id);
    };
    if (m_animated) {
        if (m_displayed)
            for (const Row& row : *m_displayed)
                add(row.item);
    } else {
        for (const OrderListItem& item : m_plain)
            add(item);
    }
    return ids;
}

std::string OrderRowsView::firstOrderInView() const
{
    const double scroll = verticalScrollBar()->value();
    for (const Placed& placed : placeVisible(now(), scroll, scroll + viewport()->height()))
        if (const auto* row = std::get_if<order_list_item::OrderItem>(placed.item);
            placed.index >= 0 && row && row->order && placed.top + placed.height > scroll)
            return row->order->id;
    const std::vector<std::string> ids = shownOrderIds();
    return ids.empty() ? std::string() : ids.front();
}

void OrderRowsView::makeCurrent(const std::string& orderId)
{
    m_currentId = orderId;
    if (const auto row = rowRect(orderId)) {
        QScrollBar* bar = verticalScrollBar();
        if (row->top() < 0)
            bar->setValue(bar->value() + row->top() - 8);
        else if (row->bottom() > viewport()->height())
            bar->setValue(bar->value() + row->bottom() - viewport()->height() + 8);
    }
    viewport()->update();
}

void OrderRowsView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!orderOf(m_currentId))
        m_currentId = firstOrderInView();
    viewport()->update();
}

void OrderRowsView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void OrderRowsView::keyPressEvent(QKeyEvent* event)
{
    OrderRef current = refOf(m_currentId);  // held: the callbacks may change the rows
    const bool itsOwn = current != nullptr;
    if (!current) {  // it went with a reload or a live change
        m_currentId = firstOrderInView();
        current = refOf(m_currentId);
    }
    if (!current) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (isMenuKey(event) || isRunKey(event)) {
        // An order not shown as current (the list focused by a click or the code,
        // the row scrolled away, or standing in for one gone) is only shown.
        const std::optional<QRect> row = rowRect(current->id);
        if (!currentItemShown(this, itsOwn && row && row->intersects(viewport()->rect()))) {
            makeCurrent(current->id);
            event->accept();
            return;
        }
    }
    if (isMenuKey(event)) {
        const QRect menu = rowMenuRect(current->id).value_or(rowRect(current->id).value_or(QRect()));
        if (m_callbacks.onRowMenu)
            m_callbacks.onRowMenu(current, viewport()->mapToGlobal(menu.center()));
        event->accept();
        return;
    }
    if (isRunKey(event)) {
        if (event->key() == Qt::Key_Space) {
            if (m_callbacks.onToggleSelected)
                m_callbacks.onToggleSelected(current);
        } else if (m_callbacks.onTap) {
            m_callbacks.onTap(current);
        }
        event->accept();
        return;
    }
    const std::vector<std::string> ids = shownOrderIds();
    const int index = int(std::find(ids.begin(), ids.end(), current->id) - ids.begin());
    const int last = int(ids.size()) - 1;
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && index == last &&
        m_footer == Footer::loadMore && m_callbacks.onLoadMore) {
        markFocusForKeys(this);
        m_callbacks.onLoadMore();  // as the wheel does past the end
        event->accept();
        return;
    }
    if (const std::optional<int> to = itemStep(event, index, int(ids.size()), 1, layoutDirection())) {
        markFocusForKeys(this);  // a walking key marks the row it reaches
        makeCurrent(ids[std::size_t(*to)]);
        event->accept();
        return;
    }
    const int rowHeight = std::max(1, rowRect(current->id).value_or(QRect(0, 0, 1, 120)).height());
    const int page = std::max(1, viewport()->height() / rowHeight);
    switch (event->key()) {
    case Qt::Key_PageDown:
        markFocusForKeys(this);
        makeCurrent(ids[std::size_t(std::min(index + page, last))]);
        break;
    case Qt::Key_PageUp:
        markFocusForKeys(this);
        makeCurrent(ids[std::size_t(std::max(index - page, 0))]);
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace selvo::ui
