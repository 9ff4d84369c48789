#include "selvo_deroruda/src/kit/core/margin_direction.h"

#include "selvo_deroruda/src/kit/core/app_filter.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QWidget>

namespace selvo::ui {

namespace {

// On a layout or widget whose margins the kit swapped: the margins it set.
constexpr const char* kMirrored = "selvoMirroredMargins";

bool g_mirroredAny = false;  // nothing to bring back while nothing was swapped

QMargins swapped(const QMargins& margins)
{
    return {margins.right(), margins.top(), margins.left(), margins.bottom()};
}

// Brings `object`'s margins to the side `rightToLeft` reads from. Margins other
// than those the kit set last were set by the code since: written left to right.
template <typename Get, typename Set>
void direct(QObject* object, bool rightToLeft, Get get, Set set)
{
    const QMargins now = get();
    if (now.left() == now.right())
        return;  // the same either way
    const QVariant kept = object->property(kMirrored);
    const bool mirrored = kept.isValid() && kept.value<QMargins>() == now;
    if (mirrored == rightToLeft)
        return;
    const QMargins to = swapped(now);
    // Noted first: setting a widget's margins sends the event that brings us here.
    object->setProperty(kMirrored, rightToLeft ? QVariant::fromValue(to) : QVariant());
    g_mirroredAny = g_mirroredAny || rightToLeft;
    set(to);
}

void directLayout(QLayout* layout, bool rightToLeft)
{
    direct(layout, rightToLeft, [layout] { return layout->contentsMargins(); },
           [layout](const QMargins& margins) { layout->setContentsMargins(margins); });
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            directLayout(inner, rightToLeft);
}

// Brings `widget`'s margins and its layouts' to its direction.
void mirrorMargins(QWidget* widget)
{
    const bool rightToLeft = widget->layoutDirection() == Qt::RightToLeft;
    if (!rightToLeft && !g_mirroredAny)
        return;
    direct(widget, rightToLeft, [widget] { return widget->contentsMargins(); },
           [widget](const QMargins& margins) { widget->setContentsMargins(margins); });
    if (QLayout* layout = widget->layout())
        directLayout(layout, rightToLeft);
}

}  // namespace

void installMarginDirection(QApplication* app)
{
    // LayoutRequest: a layout's margins or the layout itself set; ContentsRectChange: the widget's own margins.
    installWidgetEventHook(app, QStringLiteral("selvoMarginDirection"),
                           {QEvent::Polish, QEvent::LayoutDirectionChange, QEvent::LayoutRequest,
                            QEvent::ContentsRectChange},
                           &mirrorMargins);
}

}  // namespace selvo::ui
