#include "selvo_deroruda/src/kit/core/tap_keys.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace selvo::ui {

namespace {

class TapKeys final : public QObject {
public:
    TapKeys(QWidget* control, std::function<void()> tap) : QObject(control), m_tap(std::move(tap))
    {
        setObjectName(QStringLiteral("tapKeys"));
    }

    void setTap(std::function<void()> tap) { m_tap = std::move(tap); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isRunKey(key))
            return false;
        key->accept();
        if (key->isAutoRepeat())
            return true;
        auto* control = static_cast<QWidget*>(watched);
        giveFocusBack(control);
        const std::function<void()> tap = m_tap;  // the tap may delete the control
        if (tap)
            tap();
        return true;
    }

private:
    std::function<void()> m_tap;
};

}  // namespace

void tapOnKeys(QWidget* control, std::function<void()> tap)
{
    if (!control)
        return;
    control->setFocusPolicy(Qt::TabFocus);
    // Once per control: a second call gives the keys its tap instead.
    // Found by its name: it has no meta-object of its own to look it up by.
    if (QObject* keys = control->findChild<QObject*>(QStringLiteral("tapKeys"), Qt::FindDirectChildrenOnly)) {
        static_cast<TapKeys*>(keys)->setTap(std::move(tap));
        return;
    }
    control->installEventFilter(new TapKeys(control, std::move(tap)));
}

}  // namespace selvo::ui
