// The products list from the keys: the arrows walk its rows from the first in
// view, Enter opens the current one, Space selects it and the menu key opens
// its actions, each once the row shows as current.
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_metrics.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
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

// Up and Down (Home, End, Page Up and Page Down) walk the rows, their mark on
// the row reached; Enter opens the current one, Space selects it and the menu
// key opens its actions, once it shows as current: on a row not marked (the
// list focused by a click or the code) or not in sight, the first such key
// shows it.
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
    const int top = m_topBand + int(kHeaderHeight);
    const int page = std::max(1, (viewport()->height() - top) / int(kProductRowHeight));
    const Product product = *current;  // the callbacks may change the rows
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool onRow =
        isMenuKey(event) || (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space));
    if (onRow) {
        // In sight: half of the row below the pinned bar and the header.
        const std::optional<QRect> row = rowRect(product.id);
        const int seen = row ? std::min(row->bottom(), viewport()->height()) - std::max(row->top(), top) : 0;
        if (!currentItemShown(this, row && seen * 2 >= row->height())) {
            makeCurrent(product.id);
            event->accept();
            return;
        }
    }
    if (isMenuKey(event)) {
        const QRect part = partRect(product.id, RowPart::actions).value_or(rowRect(product.id).value_or(QRect()));
        runPart(RowPart::actions, product, QRect(viewport()->mapToGlobal(part.topLeft()), part.size()));
    } else if (plain && key == Qt::Key_Down && index == last && m_footer == Footer::loadMore && m_callbacks.onLoadMore) {
        markFocusForKeys(this);
        m_callbacks.onLoadMore();
    } else if (const std::optional<int> to = itemStep(event, index, int(ids.size()), 1, layoutDirection(), page)) {
        markFocusForKeys(this);  // a walking key marks the row it reaches
        makeCurrent(ids[std::size_t(*to)]);
    } else if (onRow && key == Qt::Key_Space) {
        runPart(RowPart::selection, product, {});
    } else if (onRow) {
        runPart(RowPart::row, product, {});
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace selvo::ui
