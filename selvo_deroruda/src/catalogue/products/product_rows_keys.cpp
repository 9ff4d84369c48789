// The products list from the keys: the arrows walk its rows from the first in
// view, Enter opens the current one, Space selects it and the menu key opens
// its actions.
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_metrics.h"

#include "selvo_deroruda/src/kit/core/item_keys.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace selvo::ui {

using product_rows::kHeaderHeight;

// The current row, brought into view below the pinned bar and the header.
void ProductRowsView::makeCurrent(const std::string& id)
{
    m_currentId = id;
    if (const auto row = rowRect(id)) {
        const int top = m_topBand + int(kHeaderHeight);
        QScrollBar* bar = verticalScrollBar();
        if (row->top() < top)
            bar->setValue(bar->value() - (top - row->top()));
        else if (row->bottom() > viewport()->height())
            bar->setValue(bar->value() + row->bottom() - viewport()->height() + 8);
    }
    viewport()->update();
}

void ProductRowsView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!displayedProduct(m_currentId))
        m_currentId = firstInView();
    viewport()->update();
}

// The first row in view below the bar and the header, else the first row.
std::string ProductRowsView::firstInView() const
{
    const std::vector<std::string> ids = displayedIds();
    const int top = m_topBand + int(kHeaderHeight);
    for (const std::string& id : ids)
        if (const auto row = rowRect(id); row && row->bottom() > top)
            return id;
    return ids.empty() ? std::string() : ids.front();
}

void ProductRowsView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Up and Down (Home, End, Page Up and Page Down) walk the rows, Enter opens
// the current one, Space selects it and the menu key opens its actions.
void ProductRowsView::keyPressEvent(QKeyEvent* event)
{
    if (!displayedProduct(m_currentId))  // it went with a reload
        m_currentId = firstInView();
    const Product* current = displayedProduct(m_currentId);
    if (!current) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const std::vector<std::string> ids = displayedIds();
    const int index = int(std::find(ids.begin(), ids.end(), m_currentId) - ids.begin());
    const int last = int(ids.size()) - 1;
    const int page = std::max(1, (viewport()->height() - m_topBand - int(kHeaderHeight)) / int(kProductRowHeight));
    const auto moveTo = [&](int to) { makeCurrent(ids[size_t(std::clamp(to, 0, last))]); };
    const Product product = *current;  // the callbacks may change the rows
    const int key = event->key();
    if (isMenuKey(event)) {
        const QRect part = partRect(product.id, RowPart::actions).value_or(rowRect(product.id).value_or(QRect()));
        runPart(RowPart::actions, product, QRect(viewport()->mapToGlobal(part.topLeft()), part.size()));
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Down:
        if (index == last && m_footer == Footer::loadMore && m_callbacks.onLoadMore)
            m_callbacks.onLoadMore();
        else
            moveTo(index + 1);
        break;
    case Qt::Key_Up: moveTo(index - 1); break;
    case Qt::Key_PageDown: moveTo(index + page); break;
    case Qt::Key_PageUp: moveTo(index - page); break;
    case Qt::Key_Home: moveTo(0); break;
    case Qt::Key_End: moveTo(last); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: runPart(RowPart::row, product, {}); break;
    case Qt::Key_Space: runPart(RowPart::selection, product, {}); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace selvo::ui
