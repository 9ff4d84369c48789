#include "selvo_deroruda/src/core/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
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

class WheelGuard final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (QWidget* control = valueControl(watched); control && control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel) {
            QWidget* control = valueControl(watched);
            if (control && !control->hasFocus()) {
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
    const QString name = QStringLiteral("selvoWheelGuard");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* guard = new WheelGuard(app);
    guard->setObjectName(name);
    app->installEventFilter(guard);
}

}  // namespace selvo::ui
