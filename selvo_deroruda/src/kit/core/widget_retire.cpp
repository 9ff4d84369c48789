#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"

#include <QLayout>
#include <QWidget>

namespace selvo::ui {

namespace {

// A widget already out of its layout. Its names go at once: a lookup by name
// right after a rebuild finds the new control, not the hidden old one.
void retireTaken(QWidget* widget, bool deleteLater = true)
{
    handFocusOnFromInside(widget);
    widget->hide();
    widget->setObjectName(QString());
    for (QWidget* inside : widget->findChildren<QWidget*>())
        inside->setObjectName(QString());
    if (deleteLater)
        widget->deleteLater();
}

void takeOutOfLayout(QWidget* widget)
{
    if (QWidget* parent = widget->parentWidget()) {
        if (QLayout* layout = parent->layout())
            layout->removeWidget(widget);
    }
}

}  // namespace

void retireWidget(QWidget* widget)
{
    if (!widget)
        return;
    takeOutOfLayout(widget);
    retireTaken(widget);
}

void retireWidgetKeeping(QWidget* widget)
{
    if (!widget)
        return;
    takeOutOfLayout(widget);
    retireTaken(widget, false);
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
