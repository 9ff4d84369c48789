#include "selvo_deroruda/src/core/focus_return.h"

#include "selvo_deroruda/src/core/route.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <limits>

namespace selvo::ui {

namespace {

struct ControlPlace {
    QString name;
    const QMetaObject* kind = nullptr;
    QList<QPointer<QWidget>> parents;  // nearest first, up to the window
    QPointer<QWidget> window;
    QPoint centre;  // in the window
};

ControlPlace placeOf(QWidget* control)
{
    ControlPlace place;
    if (!control)
        return place;
    place.name = control->objectName();
    place.kind = control->metaObject();
    place.window = control->window();
    place.centre = control->mapTo(control->window(), control->rect().center());
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        place.parents.append(w);
    return place;
}

bool takesFocus(const QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    const Route* route = Route::of(w);
    return !route || !route->isCompleted();
}

// Qt empties a parent's child slots one by one while it deletes its children,
// so a search during that cascade (a route finished from a destructor) walks
// the lists itself and steps over the emptied slots; findChildren would not.
void collectNamed(const QObject* parent, const QString& name, QList<QWidget*>& found)
{
    for (QObject* child : parent->children()) {
        if (!child)
            continue;
        if (child->isWidgetType() && child->objectName() == name)
            found << static_cast<QWidget*>(child);
        collectNamed(child, name, found);
    }
}

QWidget* standIn(const ControlPlace& place)
{
    if (place.name.isEmpty() || !place.window)
        return nullptr;
    for (const QPointer<QWidget>& parent : place.parents) {
        if (!parent || !parent->isVisible())
            continue;
        QWidget* nearest = nullptr;
        int best = std::numeric_limits<int>::max();
        QList<QWidget*> named;
        collectNamed(parent, place.name, named);
        for (QWidget* w : named) {
            if (w->metaObject() != place.kind || w->window() != place.window || !takesFocus(w))
                continue;
            const int distance = (w->mapTo(place.window, w->rect().center()) - place.centre).manhattanLength();
            if (distance < best) {
                best = distance;
                nearest = w;
            }
        }
        if (nearest)
            return nearest;
    }
    return nullptr;
}

// NotedPlace has no meta-object of its own: it is found by its name, not by qobject_cast.
QString notedName()
{
    return QStringLiteral("notedControlPlace");
}

// Lives as a child of the route (or the key filter) it serves.
class NotedPlace final : public QObject {
public:
    NotedPlace(ControlPlace place, QObject* owner) : QObject(owner), place(std::move(place))
    {
        setObjectName(notedName());
    }
    ControlPlace place;
};

// Follows the control given the focus back until the user's next key or click.
class FocusReturnWatch final : public QObject {
public:
    using QObject::QObject;

    void start(QWidget* control) { follow(control, placeOf(control)); }

    // With no control yet: the first of the place's name to show takes the focus.
    void follow(QWidget* control, ControlPlace place)
    {
        disconnect(m_gone);
        if (control)
            m_gone = connect(control, &QObject::destroyed, this, [this] { queueCheck(); });
        m_target = control;
        m_place = std::move(place);
        m_active = true;
        m_armed = false;
        // The key or click that closed the route is still being delivered.
        QMetaObject::invokeMethod(this, [this] { m_armed = true; }, Qt::QueuedConnection);
        if (!control)
            queueCheck();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_active)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_armed)
                m_active = false;  // the user goes on from here
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == m_target)
                queueCheck();
            break;
        case QEvent::Show:
            if (!m_place.name.isEmpty() && watched->objectName() == m_place.name)
                queueCheck();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void queueCheck()
    {
        if (m_checkQueued)
            return;
        m_checkQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_checkQueued = false;
                check();
            },
            Qt::QueuedConnection);
    }

    void check()
    {
        if (!m_active || !m_place.window)
            return;
        QWidget* focus = m_place.window->focusWidget();
        if (const Route* route = focus ? Route::of(focus) : nullptr; route && !route->isCompleted()) {
            m_active = false;  // a route opened over the page has the focus now
            return;
        }
        if (m_target && m_target->isVisible())
            return;  // still there: where the focus went is not a rebuild's doing
        QWidget* next = standIn(m_place);
        if (!next)
            return;  // not made yet: a later show looks again
        disconnect(m_gone);
        m_gone = connect(next, &QObject::destroyed, this, [this] { queueCheck(); });
        m_target = next;
        if (focus != next)
            next->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> m_target;
    QMetaObject::Connection m_gone;
    ControlPlace m_place;
    bool m_active = false;
    bool m_armed = false;
    bool m_checkQueued = false;
};

NotedPlace* notedUnder(const QObject* owner)
{
    return owner ? dynamic_cast<NotedPlace*>(owner->findChild<QObject*>(notedName(), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

void note(QObject* owner, ControlPlace place)
{
    if (NotedPlace* old = notedUnder(owner))
        old->place = std::move(place);
    else
        new NotedPlace(std::move(place), owner);
}

FocusReturnWatch* focusReturnWatch()
{
    static QPointer<FocusReturnWatch> watch;
    if (!watch)
        if (auto* app = QCoreApplication::instance()) {
            watch = new FocusReturnWatch(app);
            watch->setObjectName(QStringLiteral("selvoFocusReturnWatch"));
            app->installEventFilter(watch);
        }
    return watch;
}

}  // namespace

void notePlaceOf(QObject* owner, QWidget* control)
{
    if (owner && control)
        note(owner, placeOf(control));
}

void copyNotedPlace(const QObject* from, QObject* to)
{
    if (const NotedPlace* noted = notedUnder(from); noted && to)
        note(to, noted->place);
}

QWidget* standInNotedBy(const QObject* owner)
{
    const NotedPlace* noted = notedUnder(owner);
    return noted ? standIn(noted->place) : nullptr;
}

void giveFocusBackToNotedPlace(const QObject* owner)
{
    if (const NotedPlace* noted = notedUnder(owner))
        if (FocusReturnWatch* watch = focusReturnWatch())
            watch->follow(nullptr, noted->place);
}

void giveFocusBack(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (FocusReturnWatch* watch = focusReturnWatch())
        watch->start(control);
}

}  // namespace selvo::ui
