#include "selvo_deroruda/src/kit/core/wheel_guard.h"

#include "selvo_deroruda/src/kit/core/app_filter.h"
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace selvo::ui {

namespace {

// The value control `object` is, or null. Scroll bars are sliders that must scroll.
QWidget* valueControl(QObject* object)
{
    if (!object->isWidgetType() || qobject_cast<QScrollBar*>(object))
        return nullptr;
    if (qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
        qobject_cast<QAbstractSlider*>(object))
        return static_cast<QWidget*>(object);
    return nullptr;
}

// The value control `object` is or lies in (a spin box's line edit).
QWidget* valueControlAt(QObject* object)
{
    for (QObject* o = object; o && o->isWidgetType(); o = o->parent()) {
        if (QWidget* control = valueControl(o))
            return control;
        if (static_cast<QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

// Hands the wheel to the scroll areas around `control`, inner first, until one scrolls.
bool scrollAround(QWidget* control, QWheelEvent* wheel)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        QWidget* viewport = area->viewport();
        const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        passed.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &passed);
        if (passed.isAccepted())
            return true;
    }
    return false;
}

// Set on a value control while the keyboard has given it the focus (Tab,
// Backtab, a shortcut): only then does the wheel change its value. A control
// focused by a click, by the choice made in its pop-up or by code keeps the
// focus, but the wheel over it still scrolls the panel.
constexpr const char* kWheelTakes = "selvoWheelTakesValue";

bool takesTheWheel(const QFocusEvent* focus)
{
    switch (focus->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

class WheelGuard final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (QWidget* control = valueControl(watched); control && control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::FocusIn) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            // Coming back to the window or from a pop-up keeps what the focus was.
            if (QWidget* control = valueControl(watched); control && focus->reason() != Qt::ActiveWindowFocusReason
                                                          && focus->reason() != Qt::PopupFocusReason)
                control->setProperty(kWheelTakes, takesTheWheel(focus));
        } else if (event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            if (QWidget* control = valueControl(watched); control && focus->reason() != Qt::ActiveWindowFocusReason
                                                          && focus->reason() != Qt::PopupFocusReason)
                control->setProperty(kWheelTakes, false);
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A control the mouse takes over, even one tabbed into, no longer takes the wheel.
            if (QWidget* control = valueControlAt(watched))
                control->setProperty(kWheelTakes, false);
        } else if (event->type() == QEvent::Wheel) {
            QWidget* control = valueControl(watched);
            if (control && !(control->hasFocus() && control->property(kWheelTakes).toBool())) {
                // Unscrolled, a real wheel goes on to the parents as usual.
                event->setAccepted(scrollAround(control, static_cast<QWheelEvent*>(event)));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void installWheelGuard(QApplication* app)
{
    installAppFilterOnce<WheelGuard>(app, QStringLiteral("selvoWheelGuard"));
}

}  // namespace selvo::ui
