#pragma once

#include <Qt>

#include <optional>

class QKeyEvent;
class QRectF;
class QWidget;

namespace selvo::ui {

// The keys of a painted list or grid whose items the keyboard walks.

// The menu key, or Shift+F10: the current item's menu.
[[nodiscard]] bool isMenuKey(const QKeyEvent* event);

// Return, Enter or Space without a modifier (the keypad's aside): what a click
// on the current item runs.
[[nodiscard]] bool isRunKey(const QKeyEvent* event);

// Whether `view`, holding the focus, shows its mark on its current item, so a
// key may act on that item (Space, the menu key, Delete). When it does not (a
// click or the code focused the view) the view is marked now, and the key
// should only show which item is current: the next one acts on it.
[[nodiscard]] bool currentItemShown(QWidget* view);
// The same for an item that may not show while the view's mark does:
// `itemShows` false (scrolled out of view, or current only since its list
// changed: the item before it filtered out or removed) the key only shows it
// too; the view brings it into view and draws its mark.
[[nodiscard]] bool currentItemShown(QWidget* view, bool itemShows);

// As above, and the current item is in sight: `item`, where it is painted (in
// `view`'s coordinates, its viewport's for a list), shows half of itself or
// fills what the view shows. One scrolled away is not acted on unseen: the key
// should bring it into view.
[[nodiscard]] bool currentItemShown(QWidget* view, const QRectF& item);

// The item an unmodified key moves to from item `at` of `count` items laid out
// in `columns` columns (1 for a list) in reading order: Left and Right step
// along the row (swapped right to left; not in a list), Up and Down go a row
// (Down from above a shorter last row to the last item), Page Up and Page Down
// go `pageRows` rows (Page Up no further than the first row, and from there
// to the first item; Page Down no further than the last item; nothing when
// `pageRows` is 0: the view's own scrolling has them), Home and End to the
// ends. Nothing for any other key, a modified one, or no item `at`.
[[nodiscard]] std::optional<int> itemStep(const QKeyEvent* event, int at, int count, int columns,
                                          Qt::LayoutDirection direction, int pageRows = 0);

// The rows of `rowHeight` a page key walks in `view`: as many as fill what
// shows of it (of its viewport for a list; a view grown in a scroll area
// shows what that area shows), at least one.
[[nodiscard]] int pageRows(const QWidget* view, int rowHeight);
// The same across, for a strip of one row: the entries of `entryWidth` that
// fill what shows of its width. Its page keys walk it as a list of that many a page.
[[nodiscard]] int pageAcross(const QWidget* view, int entryWidth);

// An arrow, Home, End, Page Up or Page Down, with any modifiers. An item view
// takes the ones `itemStep` leaves (a modified one) and does nothing with them:
// Qt's own would move its current item with no mark, and there is no
// selection to extend.
[[nodiscard]] bool isWalkKey(const QKeyEvent* event);

}  // namespace selvo::ui
