#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace selvo::ui {

// A part of a screen for the Tab order: its controls walk by where they stand
// (`byPlace`: rows from the top, each from its start side, right to left in
// Arabic; a scroll area, and a layout's item holding several rows beside
// another, as one block read to its end), or keep the order the part gives
// them (a page with its own order).
struct TabPart {
    QPointer<QWidget> widget;
    bool byPlace = true;
};

// Tab walks the parts of `container` in the order given, each as it says. The
// order is laid again before every Tab and Backtab given in the container's
// window, so controls a part makes later (a rebuilt sidebar, a header set when
// the store arrives) take their places too. Calling it again replaces the parts.
void setReadingTabOrder(QWidget* container, std::vector<TabPart> parts);

// Tab walks `block`'s controls as one block where it stands, in their own
// reading order, as it does a scroll area's and a column's of a layout: for
// what the layouts cannot tell (a field with its own buttons before what
// stands beside it, a column that is no layout's item).
void setReadingBlock(QWidget* block);

// Lays the Tab order of every container of `window` given to
// setReadingTabOrder (the kit's key filter calls it before each Tab).
void applyReadingTabOrders(QWidget* window);

// A control Tab stops at: shown, enabled, taking Tab focus; a compound
// control (a spin box and its field) counts once, as the outer widget.
[[nodiscard]] bool isTabStop(const QWidget* widget);

// `control` stands in a row that is one Tab stop (a row of tabs), which the
// arrow keys walk: taking no Tab while another of the row is the stop, it
// still takes the focus given back to its place after a rebuild.
void setArrowRowMember(QWidget* control);
[[nodiscard]] bool isArrowRowMember(const QWidget* control);

// Tab reaches `buttons` (a field's own clear or reset button, or a row of
// them) right after `field`, wherever they stand beside or above it.
void tabAfterField(QWidget* buttons, QWidget* field);

// A field one types in: an editable line or text box, a spin box.
[[nodiscard]] bool isTextField(const QWidget* widget);

// The control the first Tab from nothing reaches in `window`: the first in
// the chain, or, inside a container given to setReadingTabOrder, its first in
// reading order.
[[nodiscard]] QWidget* firstInReadingOrder(QWidget* window);

// The controls Tab reaches in `part`, in reading order by where they stand.
[[nodiscard]] QList<QWidget*> controlsInReadingOrder(QWidget* part);

}  // namespace selvo::ui
