#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"

#include <QApplication>
#include <QLayout>
#include <QWidget>

namespace selvo::ui {

namespace {

// The control inside `widget` that has the focus of its window. While a popup
// is open (a menu, a drop-down's list) the application's focus is in the
// popup, and the window keeps its own for the popup to give back on closing.
QWidget* windowFocusInside(QWidget* widget)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != widget->window())
        focus = widget->window()->focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : nullptr;
}

// Hiding a widget that holds the focus would pass it on to the next control
// in the chain. The focus goes instead to the new control of its name once
// the rebuild shows it, unless the rebuild gives it a home of its own.
void dropFocusInside(QWidget* widget)
{
    if (QWidget* focus = windowFocusInside(widget)) {
        handFocusOnFrom(focus);
        focus->clearFocus();
    }
}

// A widget already out of its layout. Its names go at once: a lookup by name
// right after a rebuild finds the new control, not the hidden old one.
void retireTaken(QWidget* widget)
{
    dropFocusInside(widget);
    widget->hide();
    widget->setObjectName(QString());
    for (QWidget* inside : widget->findChildren<QWidget*>())
        inside->setObjectName(QString());
    widget->deleteLater();
}

}  // namespace

void retireWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (QWidget* parent = widget->parentWidget()) {
        if (QLayout* layout = parent->layout())
            layout->removeWidget(widget);
    }
    retireTaken(widget);
}

void retireLayoutItems(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            retireTaken(widget);
        else if (QLayout* inner = item->layout())
            retireLayoutItems(inner);
        delete item;
    }
}

}  // namespace selvo::ui
