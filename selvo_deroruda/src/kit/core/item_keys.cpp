#include "selvo_deroruda/src/kit/core/item_keys.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace selvo::ui {

namespace {

// What `paintedOn`'s parents show of it, in its window's coordinates.
QRect shownOf(const QWidget* paintedOn)
{
    const QWidget* window = paintedOn->window();
    QRect room = window->rect();
    for (const QWidget* w = paintedOn; w && !w->isWindow(); w = w->parentWidget())
        room &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return room;
}

// Whether what `paintedOn`'s parents show of it holds half of `item`, or is
// all inside it.
bool inSight(const QWidget* paintedOn, const QRect& item)
{
    const QRect room = shownOf(paintedOn);
    const QRect at = item.translated(paintedOn->mapTo(paintedOn->window(), QPoint(0, 0)));
    const QRect seen = room & at;
    return !seen.isEmpty() && seen.width() * 2 >= std::min(at.width(), room.width()) &&
           seen.height() * 2 >= std::min(at.height(), room.height());
}

}  // namespace

bool isMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool isRunKey(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool currentItemShown(QWidget* view)
{
    if (showsFocusMark(view))
        return true;
    markFocusForKeys(view);
    return false;
}

bool currentItemShown(QWidget* view, bool itemShows)
{
    return currentItemShown(view) && itemShows;
}

bool currentItemShown(QWidget* view, const QRectF& item)
{
    if (!currentItemShown(view))
        return false;
    const auto* list = qobject_cast<const QAbstractScrollArea*>(view);
    return inSight(list ? list->viewport() : view, item.toAlignedRect());
}

std::optional<int> itemStep(const QKeyEvent* event, int at, int count, int columns, Qt::LayoutDirection direction,
                            int pageRows)
{
    if (at < 0 || at >= count || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    columns = std::max(columns, 1);
    const int last = count - 1;
    const int forward = direction == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (columns == 1)
            return std::nullopt;
        return std::clamp(at + (event->key() == Qt::Key_Right ? forward : -forward), 0, last);
    case Qt::Key_Up: return at >= columns ? at - columns : at;
    case Qt::Key_Down: return at / columns < last / columns ? std::min(at + columns, last) : at;
    case Qt::Key_PageUp:
        if (pageRows <= 0)
            return std::nullopt;
        return at >= columns ? std::max(at - pageRows * columns, at % columns) : 0;
    case Qt::Key_PageDown:
        if (pageRows <= 0)
            return std::nullopt;
        return std::min(at + pageRows * columns, last);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    default: return std::nullopt;
    }
}

namespace {

QSize shownSize(const QWidget* view)
{
    const auto* list = qobject_cast<const QAbstractScrollArea*>(view);
    return shownOf(list ? list->viewport() : view).size();
}

}  // namespace

int pageRows(const QWidget* view, int rowHeight)
{
    return std::max(1, shownSize(view).height() / std::max(1, rowHeight));
}

int pageAcross(const QWidget* view, int entryWidth)
{
    return std::max(1, shownSize(view).width() / std::max(1, entryWidth));
}

bool isWalkKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

}  // namespace selvo::ui
