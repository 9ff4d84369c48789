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
    explicit TapKeys(QWidget* control) : QObject(control)
    {
        setObjectName(QStringLiteral("tapKeys"));
    }

    [[nodiscard]] std::function<void()> tap() const { return m_tap; }

    void setTap(std::function<void()> tap, std::function<bool()> chosen)
    {
        m_tap = std::move(tap);
        m_chosen = std::move(chosen);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isRunKey(key))
            return false;
        if (key->key() != Qt::Key_Space && m_chosen && m_chosen())
            return false;  // Enter on the choice already made: the place's main action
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
    std::function<bool()> m_chosen;  // set for a choice
};

void installKeys(QWidget* control, std::function<void()> tap, std::function<bool()> chosen)
{
    if (!control)
        return;
    control->setFocusPolicy(Qt::TabFocus);
    // Once per control: a second call gives the keys its tap instead.
    // Found by its name: it has no meta-object of its own to look it up by.
    if (QObject* keys = control->findChild<QObject*>(QStringLiteral("tapKeys"), Qt::FindDirectChildrenOnly)) {
        static_cast<TapKeys*>(keys)->setTap(std::move(tap), std::move(chosen));
        return;
    }
    auto* keys = new TapKeys(control);
    keys->setTap(std::move(tap), std::move(chosen));
    control->installEventFilter(keys);
}

}  // namespace

void tapOnKeys(QWidget* control, std::function<void()> tap)
{
    installKeys(control, std::move(tap), {});
}

bool runTap(QWidget* control)
{
    QObject* keys = control ? control->findChild<QObject*>(QStringLiteral("tapKeys"), Qt::FindDirectChildrenOnly) : nullptr;
    const std::function<void()> tap = keys ? static_cast<TapKeys*>(keys)->tap() : nullptr;
    if (!tap)
        return false;
    tap();
    return true;
}

void chooseOnKeys(QWidget* control, std::function<void()> choose, std::function<bool()> chosen)
{
    installKeys(control, std::move(choose), std::move(chosen));
}

}  // namespace selvo::ui
