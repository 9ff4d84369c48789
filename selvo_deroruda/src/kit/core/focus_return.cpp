#include "selvo_deroruda/src/kit/core/focus_return.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

#include <algorithm>
#include <limits>

// Every focus change, where it went and why (QT_LOGGING_RULES="selvo.focus.debug=true").
Q_LOGGING_CATEGORY(lcFocus, "selvo.focus", QtInfoMsg)

namespace selvo::ui {

namespace {

struct ControlPlace {
    QString name;
    const QMetaObject* kind = nullptr;
    QList<QPointer<QWidget>> parents;  // nearest first, up to the window
    QPointer<QWidget> window;
    QPoint centre;  // in the window
    QStringList keys;  // what tells its rows and cards apart, nearest first
    bool reached = false;  // the user had put the focus there
    bool keyed = false;    // it stands for a record itself (a card, a chip), not a row's button
    QPointer<QWidget> page;  // the page shown that held it, when one did
    bool onPage = false;
};

const char* const kFocusKey = "focusKey";
const char* const kFocusReached = "focusReachedByUser";
const char* const kFocusSuccessor = "focusSuccessor";
const char* const kFocusHome = "focusHome";

void markReached(QWidget* widget)
{
    if (!widget->isWindow() && !widget->property(kFocusReached).toBool())
        widget->setProperty(kFocusReached, true);
}

// The focus keys of the control and its parents, and the names of the named
// ones ("inviteRow-17"), marked apart: a stand-in stands under the same keys,
// and under the same names when one does.
QStringList focusKeysOf(const QWidget* control)
{
    QStringList keys;
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (const QVariant key = w->property(kFocusKey); key.isValid())
            keys << QStringLiteral("key:") + key.toString();
        else if (w != control && !w->objectName().isEmpty())
            keys << QStringLiteral("name:") + w->objectName();
    }
    return keys;
}

QStringList keysOnly(const QStringList& keys)
{
    QStringList only;
    for (const QString& key : keys)
        if (key.startsWith(QLatin1String("key:")))
            only << key;
    return only;
}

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
    place.keys = focusKeysOf(control);
    place.reached = control->property(kFocusReached).toBool();
    place.keyed = control->property(kFocusKey).isValid();
    if (const Navigation* navigation = Navigation::of(place.window))
        if (QWidget* page = navigation->currentPage(); page && page->isAncestorOf(control)) {
            place.page = page;
            place.onPage = true;
        }
    return place;
}

// Whether `w` stands on a page not shown beside the page shown (one kept
// under a push), not in a route over them.
bool onPageNotShown(const QWidget* w)
{
    const Navigation* navigation = Route::of(w) ? nullptr : Navigation::of(w->window());
    const QWidget* page = navigation ? navigation->currentPage() : nullptr;
    if (!page || !page->isVisible() || page->isAncestorOf(w))
        return false;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->parentWidget() == page->parentWidget())
            return p != page && p->isHidden();
    return false;
}

// The page that held the place is no longer the one shown (the merchant went
// to another screen): nothing there is the place's any more, also while it
// stays shown under the next one fading in.
bool pageLeft(const ControlPlace& place)
{
    if (!place.onPage)
        return false;
    if (!place.page || !place.page->isVisible())
        return true;
    const Navigation* navigation = place.window ? Navigation::of(place.window) : nullptr;
    return navigation && navigation->currentPage() != place.page;
}

// Shown and taking the focus, enabled or not (a button disabled while its work runs).
bool standsForFocus(const QWidget* w)
{
    if (!w->isVisible() || !((w->focusPolicy() & Qt::TabFocus) || isArrowRowMember(w)))
        return false;
    const Route* route = Route::of(w);
    return !route || !route->isCompleted();
}

bool takesFocus(const QWidget* w)
{
    return w->isEnabled() && standsForFocus(w);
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

// With `whileWorking`, also one disabled now (remade busy: it takes the focus once enabled).
QWidget* standIn(const ControlPlace& place, bool whileWorking = false)
{
    if (place.name.isEmpty() || !place.window)
        return nullptr;
    for (const QPointer<QWidget>& parent : place.parents) {
        if (!parent || !parent->isVisible())
            continue;
        // The nearest under the same named parents and keys, else under the same keys
        // (a row whose name holds what was edited in it).
        QWidget* nearest[2] = {nullptr, nullptr};
        int best[2] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
        QList<QWidget*> named;
        collectNamed(parent, place.name, named);
        const QStringList placeKeys = keysOnly(place.keys);
        for (QWidget* w : named) {
            if (w->metaObject() != place.kind || w->window() != place.window ||
                !(whileWorking ? standsForFocus(w) : takesFocus(w)))
                continue;
            const QStringList keys = focusKeysOf(w);
            const int rank = keys == place.keys ? 0 : keysOnly(keys) == placeKeys ? 1 : -1;
            if (rank < 0)
                continue;
            const int distance = (w->mapTo(place.window, w->rect().center()) - place.centre).manhattanLength();
            if (distance < best[rank]) {
                best[rank] = distance;
                nearest[rank] = w;
            }
        }
        if (nearest[0] || nearest[1])
            return nearest[0] ? nearest[0] : nearest[1];
    }
    return nullptr;
}

// NotedPlace has no meta-object of its own: it is found by its name, not by qobject_cast.
QString notedName()
{
    return QStringLiteral("notedControlPlace");
}

// Whether `rect` (in the window) stands at `centre` or after it in reading
// order: a later row, or the same row further along. A control taking the
// place of one that went stands where it stood.
bool standsAtOrAfter(const QRect& rect, const QPoint& centre, bool rtl)
{
    if (rect.contains(centre))
        return true;  // it covers the place itself (a wide button in place of a row's end)
    if (centre.y() < rect.top())
        return true;
    if (centre.y() > rect.bottom())
        return false;
    return rtl ? rect.center().x() <= centre.x() : rect.center().x() >= centre.x();
}

// Whether `w` stands inside a row of the kind the place's control stood in
// (its nearest parent with a focus key, else with a name: "labelRow-" of
// "labelRow-3"), below `list`. A control standing for a record itself (a
// card, a card's head) is no row's.
bool inRowLike(const QWidget* w, const ControlPlace& place, const QWidget* list)
{
    if (!list || place.keys.isEmpty() || !list->isAncestorOf(w) || w->property(kFocusKey).isValid())
        return false;
    const QString& row = place.keys.first();
    const bool keyed = row.startsWith(QLatin1String("key:"));
    const QString name = row.mid(5);  // after "name:"
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    const QString kind = dash > 0 ? name.left(dash + 1) : name;
    for (const QWidget* p = w->parentWidget(); p && p != list; p = p->parentWidget())
        if (keyed ? p->property(kFocusKey).isValid()
                  : (dash > 0 ? p->objectName().startsWith(kind) : p->objectName() == kind))
            return true;
    return false;
}

// Whether `w` stands in an overlay entry that only passes over the window (a
// snack bar, a notification, a menu panel), not in the one the place stood in:
// it is no place of the screen to hand the focus on to.
bool inPassingEntry(const QWidget* w, const ControlPlace& place)
{
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (const auto* entry = qobject_cast<const OverlayEntry*>(p))
            return !qobject_cast<const Route*>(entry) &&
                   std::none_of(place.parents.cbegin(), place.parents.cend(), [entry](const auto& q) { return q == entry; });
    return false;
}

// The control nearest in reading order to a place whose control went, under
// its nearest parent still shown that holds one: the next there, else the
// last before it, else that parent itself if it takes the focus; then the
// same one level up, up to `screen` when the place stood in it. One in view
// comes first: a page does not scroll, nor the focus go out of sight. A row's
// button never hands it to another row's button of its name (a Delete):
// the next key would act on that row. With `rowGone` (a row deleted with its
// button) no control of the rows left takes it, the next key would act on
// another record: a control standing for a record (the next card's head,
// else the one before) does, else the control before where the row stood
// (its list's Add, its title), else the one after.
QWidget* neighbourOf(const ControlPlace& place, const QWidget* screen, bool rowGone = false)
{
    if (!place.window)
        return nullptr;
    const bool inScreen =
        screen && std::any_of(place.parents.cbegin(), place.parents.cend(), [screen](const auto& p) { return p == screen; });
    const QWidget* list = nullptr;  // the nearest parent left of the row, holding the others
    if (rowGone && !place.keyed)
        for (const QPointer<QWidget>& parent : place.parents)
            if (parent && parent->isVisible() && parent->window() == place.window) {
                list = parent;
                break;
            }
    for (const QPointer<QWidget>& parent : place.parents) {
        if (!parent || !parent->isVisible() || parent->window() != place.window)
            continue;
        QList<QWidget*> stops = controlsInReadingOrder(parent);
        stops.removeIf([&](const QWidget* w) {
            return w == parent || w->window() != place.window || !takesFocus(w) ||
                   (!place.keyed && !place.name.isEmpty() && w->objectName() == place.name) || inRowLike(w, place, list) ||
                   inPassingEntry(w, place);
        });
        if (!stops.isEmpty()) {
            const bool rtl = parent->layoutDirection() == Qt::RightToLeft;
            const auto after = [&](const QWidget* w) {
                return standsAtOrAfter(QRect(w->mapTo(place.window, QPoint(0, 0)), w->size()), place.centre, rtl);
            };
            const auto record = [&](const QWidget* w) { return list->isAncestorOf(w) && w->property(kFocusKey).isValid(); };
            const auto pick = [&](bool recordsOnly, bool beforeFirst) -> QWidget* {
                for (const bool inView : {true, false}) {
                    QWidget* before = nullptr;
                    QWidget* next = nullptr;
                    for (QWidget* w : stops) {
                        if ((inView && w->visibleRegion().isEmpty()) || (recordsOnly && !record(w)))
                            continue;
                        if (after(w)) {
                            next = w;
                            break;
                        }
                        before = w;
                    }
                    if (QWidget* found = beforeFirst ? (before ? before : next) : (next ? next : before))
                        return found;
                }
                return nullptr;
            };
            if (!list) {
                if (QWidget* found = pick(false, false))
                    return found;
            } else if (QWidget* found = pick(true, false)) {
                return found;
            } else if (QWidget* beside = pick(false, true)) {
                return beside;
            }
        }
        if (parent->focusPolicy() & Qt::TabFocus && takesFocus(parent) && !parent->isWindow())
            return parent;
        if (inScreen && parent == screen)
            break;
    }
    return nullptr;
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

// A line edit's selected text, from its anchor to its cursor.
struct HeldSelection {
    int anchor = 0;
    int cursor = 0;
    int length = 0;
};

HeldSelection selectionOf(const QWidget* widget)
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (!edit || !edit->hasSelectedText())
        return {};
    const int start = edit->selectionStart();
    const int end = edit->selectionEnd();
    const int cursor = edit->cursorPosition();
    return {cursor == start ? end : start, cursor, end - start};
}

void traceFocusIn(const QWidget* widget, Qt::FocusReason reason)
{
    QStringList path;
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow() && path.size() < 4; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            path << w->objectName();
    qCDebug(lcFocus).noquote() << "focus" << widget->metaObject()->className() << widget->objectName()
                               << (widget->isVisible() ? "shown" : "hidden") << "reason" << int(reason) << "in"
                               << path.join(QLatin1Char('<'));
}

// The topmost route still open (one closing above it is on its way out).
Route* openRouteOf(QWidget* window)
{
    const OverlayHost* host = OverlayHost::of(window);
    if (!host)
        return nullptr;
    const QList<Route*> routes = host->routes();
    for (auto it = routes.crbegin(); it != routes.crend(); ++it)
        if (!(*it)->isCompleted())
            return (*it)->window() == window ? *it : nullptr;
    return nullptr;
}

// The route on top, else the page shown, else the window.
QWidget* screenOf(QWidget* window)
{
    if (QWidget* route = openRouteOf(window))
        return route;
    if (const Navigation* navigation = Navigation::of(window))
        if (QWidget* page = navigation->currentPage(); page && page->isVisible() && page->window() == window)
            return page;
    return window;
}

// Every scroll area holding `control` scrolls it into view, the innermost
// first, with the room around it Qt's own leaves: Qt's scrolls only for a Tab
// from inside the area, and the wrong way right to left (once it shows whole,
// Qt's leaves it).
void showInScrollAreas(QWidget* control) { scrollIntoView(control, 50); }

// A popup holding the application's focus (a menu's own field, a drop-down's
// list) keeps it while open; the window's focus is settled once it closes.
bool popupHoldsFocus()
{
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* focus = QApplication::focusWidget();
    return popup && focus && focus->window() == popup;
}

// The stack `page` is one of the pages of, if any: its parent's layout, or a
// stacked layout nested in it. It walks the layouts' lists itself, as
// collectNamed does: a page hides while its parent deletes its children.
QStackedLayout* stackOfPage(const QObject* layouts, const QWidget* page)
{
    for (QObject* child : layouts->children()) {
        if (!child || child->isWidgetType())
            continue;
        if (auto* stack = qobject_cast<QStackedLayout*>(child); stack && stack->indexOf(page) >= 0)
            return stack;
        if (qobject_cast<QLayout*>(child))
            if (QStackedLayout* nested = stackOfPage(child, page))
                return nested;
    }
    return nullptr;
}

// The control with its window's focus (the window's own while a popup or
// another window holds the application's) when it is `widget` or inside it.
QWidget* windowFocusHeldBy(QWidget* widget)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != widget->window())
        focus = widget->window()->focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : nullptr;
}

// Follows the control given the focus back until the user's next key or click,
// and takes the focus off a control Qt handed it to by itself.
class FocusReturnWatch final : public QObject {
public:
    using QObject::QObject;

    void start(QWidget* control)
    {
        // Given back while Qt's hand-over from a closing route is pending: the
        // place is chosen now, also when Qt had picked the same control.
        if (m_handOnPending && control->hasFocus() && m_handedTo == control)
            m_handedTo = nullptr;
        follow(control, placeOf(control));
    }

    // Qt passed the focus to `control` by itself, and the hand-over has yet to
    // settle where it goes (the next control of the chain as a route closes).
    [[nodiscard]] bool handedOnByQt(const QWidget* control) const
    {
        return m_handOnPending && control && control == m_handedTo;
    }

    // With no control yet: the first of the place's name to show takes the focus.
    void follow(QWidget* control, ControlPlace place)
    {
        disconnect(m_gone);
        if (control)
            m_gone = connect(control, &QObject::destroyed, this, [this] { queueCheck(); });
        m_target = control;
        m_placeRoute = control ? Route::of(control) : nullptr;
        m_place = std::move(place);
        m_active = true;
        m_armed = false;
        // The key or click that closed the route is still being delivered.
        QMetaObject::invokeMethod(this, [this] { m_armed = true; }, Qt::QueuedConnection);
        if (!control)
            queueCheck();
    }

    // `focused` loses the focus as it goes (`byQt`: Qt hands it on to the
    // control that takes it next): the control the hand-over left it on (or
    // none) gives it up once this turn ends, unless someone chose another.
    void handOn(QWidget* focused, bool byQt)
    {
        const Route* route = Route::of(focused);
        // A control Qt handed the focus to this turn, going in its turn (a
        // field and its button disabled together): the place followed stays
        // the one the user was in.
        const bool handedHere = byQt && m_handOnPending && focused == m_handedTo && m_active;
        // A closed route's content: the route followed its opener's place itself.
        if (!handedHere && !(route && route->isCompleted()) && !focused->objectName().isEmpty()) {
            follow(nullptr, placeOf(focused));
            m_placeRoute = const_cast<Route*>(route);
        }
        if (!handedHere) {
            m_handOnFrom = focused;
            m_handOnPlace = placeOf(focused);
            m_handOnRoute = const_cast<Route*>(route);
            m_handOnInRoute = route != nullptr;
        }
        m_handOnWindow = focused->window();
        m_handedTo = nullptr;
        m_handOnPending = true;
        m_awaitingHandedTo = byQt;
        queueCheck();
    }

    // The focused control was deleted (a view making its content anew
    // without retiring the old): as handOn, from the place it stood in.
    void handOnFromGone(const ControlPlace& place, Route* route, bool inRoute)
    {
        if (!(route && route->isCompleted()) && !(inRoute && !route) && !place.name.isEmpty()) {
            follow(nullptr, place);
            m_placeRoute = route;
        }
        m_handOnFrom = nullptr;
        m_handOnPlace = place;
        m_handOnRoute = route;
        m_handOnInRoute = inRoute;
        m_handOnWindow = place.window;
        m_handedTo = nullptr;
        m_handOnPending = true;
        m_awaitingHandedTo = false;
        queueCheck();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            QWidget* focus = QApplication::focusWidget();
            if (focus)
                markReached(focus);
            if (const int key = static_cast<QKeyEvent*>(event)->key(); key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                m_tabbing = true;
                QMetaObject::invokeMethod(this, [this] { m_tabbing = false; }, Qt::QueuedConnection);
            }
            // A key while no control holds the focus (a second Enter under a save's
            // loader) acts on nothing: the place waited for still takes it back.
            if (m_active && (!focus || focus->isWindow()))
                break;
            [[fallthrough]];
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The user goes on from here; a Tab never closed what gave the focus back,
            // nor does a key or click in a popup, which gives the focus back to the window.
            if (m_active && !QApplication::activePopupWidget() &&
                (m_armed || (event->type() == QEvent::KeyPress &&
                             (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab ||
                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab))))
                m_active = false;
            m_waitingShown = nullptr;
            m_awaitedPage = nullptr;  // the user goes on meanwhile
            break;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                focusOut(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (lcFocus().isDebugEnabled())
                    traceFocusIn(widget, static_cast<QFocusEvent*>(event)->reason());
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                const bool byTab = m_tabbing && !m_awaitingHandedTo &&
                                   (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
                if (reason == Qt::MouseFocusReason || byTab)
                    markReached(widget);
                if (byTab)
                    showInScrollAreas(widget);
                // What it is, noted while it is whole: a control being deleted
                // is only a QWidget by the time it loses the focus.
                m_focusBefore = m_focusIn;
                m_focusIn = widget;
                m_focusInKind = widget->metaObject();
                m_focusInRoute = Route::of(widget);
                m_focusInInRoute = !m_focusInRoute.isNull();
                m_lastHandedTo = m_awaitingHandedTo ? widget : nullptr;
                if (isStacksOwnChoice(widget, reason)) {
                    // A stack switched by its view puts the focus on the first control of the
                    // page it shows: as Qt's hand-over, it gives way to the place's own.
                    if (!m_handOnPending && m_stackFocus)
                        handOn(m_stackFocus, false);
                    m_awaitingHandedTo = false;
                    m_handedTo = widget;
                    m_lastHandedTo = widget;
                } else if (m_awaitingHandedTo) {
                    m_awaitingHandedTo = false;
                    m_handedTo = widget;
                } else if (!widget->isWindow() && !widget->isVisible()) {
                    claimHidden(widget);
                }
            }
            break;
        case QEvent::Hide:
            if (m_active && watched == m_target)
                queueCheck();
            if (m_afterPopup && watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
                queueCheck();
            // Qt passes the focus on right after it has told the hidden widget.
            if (watched->isWidgetType())
                if (QWidget* focus = focusHeldInside(static_cast<QWidget*>(watched))) {
                    m_hidingFocus = focus;
                    noteStackPageHiding(static_cast<QWidget*>(watched), focus);
                    // Qt finds no stop to pass it to (the rest of the screen hidden
                    // meanwhile), or its window is not active: the focus would stay
                    // on the hidden control, and the next key act on it.
                    QMetaObject::invokeMethod(
                        this, [this, held = QPointer<QWidget>(focus)] { settleHiddenHolder(held); },
                        Qt::QueuedConnection);
                }
            break;
        case QEvent::Show:
            if (m_awaitedPage && watched == m_awaitedPage)
                awaitedPageShown();
            [[fallthrough]];
        case QEvent::EnabledChange:
            if ((m_active && !m_place.name.isEmpty() && watched->objectName() == m_place.name) ||
                (m_waitingShown && watched == m_waitingShown))
                queueCheck();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The control inside `widget` (or itself) that has the focus of its window.
    [[nodiscard]] static QWidget* focusHeldInside(QWidget* widget)
    {
        if (widget->isWindow())
            return nullptr;
        QWidget* focus = windowFocusHeldBy(widget);
        return focus && !focus->isWindow() ? focus : nullptr;
    }

    // The focus still on `held`, hidden with its part once the turn is over
    // and claimed by no one: it goes on as a retired control's does.
    void settleHiddenHolder(const QPointer<QWidget>& held)
    {
        if (!held || held->isVisible() || held == m_waitingShown || held == m_hiddenFocus)
            return;
        QWidget* window = held->window();
        if (!window->isVisible() || window->focusWidget() != held)
            return;
        handOn(held, false);
        held->clearFocus();
    }

    // A stack's page hides with the focus inside: the stack then focuses a
    // control of the page it shows, which the user did not reach (showStackPage
    // takes the focus off the page first, and the stack does not).
    void noteStackPageHiding(QWidget* page, QWidget* focus)
    {
        if (!page->parentWidget() || !page->parentWidget()->isVisible() || page->isWindow())
            return;  // a part of a page hiding with it, or a window
        const QStackedLayout* stack = stackOfPage(page->parentWidget(), page);
        if (!stack || stack->stackingMode() != QStackedLayout::StackOne)
            return;
        m_stackHost = stack->parentWidget();
        m_stackPageHidden = page;
        m_stackFocus = focus;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_stackHost = nullptr;
                m_stackPageHidden = nullptr;
                m_stackFocus = nullptr;
            },
            Qt::QueuedConnection);
    }

    [[nodiscard]] bool isStacksOwnChoice(QWidget* widget, Qt::FocusReason reason)
    {
        if (!m_stackHost || reason != Qt::OtherFocusReason || !m_stackHost->isAncestorOf(widget) ||
            (m_stackPageHidden && m_stackPageHidden->isAncestorOf(widget)) || widget == m_waitingShown ||
            widget->property(kFocusReached).toBool())
            return false;  // the control the user was on in the page shown: Qt gives it back
        m_stackHost = nullptr;  // the stack focuses once; the view's own choice comes after
        return true;
    }

    void focusOut(QWidget* widget, Qt::FocusReason reason)
    {
        if (m_active && widget == m_target)
            queueCheck();
        // Qt moves the focus off a control that hides or is disabled to the
        // next one in the chain, as a Tab would.
        const bool hiding = std::exchange(m_hidingFocus, nullptr) == widget && !widget->isVisible();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !widget->isWindow() &&
            (hiding || !widget->isEnabled())) {
            handOn(widget, true);
        } else if (reason == Qt::OtherFocusReason && widget == m_focusIn && !widget->isWindow() &&
                   !(m_handOnPending && widget == m_handOnFrom)) {
            // A control deleted with the focus clears it so; a turn later
            // tells whether it went.
            m_left = widget;
            m_leftPlace = placeOf(widget);
            m_leftPlace.kind = m_focusInKind;
            m_leftRoute = m_focusInRoute;
            m_leftInRoute = m_focusInInRoute;
            m_leftHandedTo = widget == m_lastHandedTo && !widget->property(kFocusReached).toBool();
            if (!std::exchange(m_leftQueued, true))
                QMetaObject::invokeMethod(this, [this] { settleLeft(); }, Qt::QueuedConnection);
        }
    }

    void settleLeft()
    {
        m_leftQueued = false;
        if (m_left || !m_leftPlace.window)
            return;  // still there: an ordinary move of the focus
        const QWidget* focus = m_leftPlace.window->focusWidget();
        if (focus && focus->isVisible())
            return;  // chosen since
        if (std::exchange(m_leftHandedTo, false)) {
            // Qt had handed it the focus of a control that went before it (a
            // rebuild hid one card, then another's remade its own): the place
            // the user was in is still the one followed.
            m_leftPlace = {};
            queueCheck();
            QMetaObject::invokeMethod(
                this,
                [this, place = m_handOnPlace, route = m_handOnRoute, inRoute = m_handOnInRoute] {
                    settleOnNeighbour(place, route, inRoute);
                },
                Qt::QueuedConnection);
            return;
        }
        handOnFromGone(std::exchange(m_leftPlace, {}), m_leftRoute, m_leftInRoute);
    }

    // Code focusing a control not shown yet (a rebuild's new field, a page
    // still hidden): it has the focus once it shows, its route meanwhile, else
    // nothing. That choice ends the hand-over and the following of a place.
    void claimHidden(QWidget* widget)
    {
        m_hiddenFocus = widget;
        m_hiddenFocusFrom = m_focusBefore;
        m_active = false;
        m_handOnPending = false;
        queueCheck();
    }

    void queueCheck()
    {
        if (m_checkQueued)
            return;
        m_checkQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_checkQueued = false;
                settleHiddenFocus();
                m_afterPopup = popupHoldsFocus();
                if (m_afterPopup)
                    return;
                check();
                settleHandOn();
            },
            Qt::QueuedConnection);
    }

    void check()
    {
        if (!m_active || !m_place.window)
            return;
        if (pageLeft(m_place)) {
            m_active = false;  // a claim lapses with its page: a new page of that name makes its own
            return;
        }
        QWidget* focus = m_place.window->focusWidget();
        if (const Route* route = focus ? Route::of(focus) : nullptr; route && !route->isCompleted()) {
            // A route opened over the page has the focus now, unless it is the
            // route the control stands in (holding the keys until the new one shows).
            if (route != (m_target ? Route::of(m_target) : m_placeRoute.data())) {
                m_active = false;
                return;
            }
        }
        if (m_target && takesFocus(m_target))
            return;  // still there: where the focus went is not a rebuild's doing
        QWidget* next = standIn(m_place);
        if (!next)
            return;  // not made yet: a later show looks again
        disconnect(m_gone);
        m_gone = connect(next, &QObject::destroyed, this, [this] { queueCheck(); });
        m_target = next;
        if (m_place.reached)
            markReached(next);
        if (focus != next)
            next->setFocus(Qt::OtherFocusReason);
    }

    void settleHiddenFocus()
    {
        if (QWidget* hidden = std::exchange(m_hiddenFocus, nullptr); hidden && hidden->hasFocus() && !hidden->isVisible()) {
            if (onPageNotShown(hidden)) {
                // A page kept under the one shown (a push) focusing its own control:
                // the page shown keeps its focus, and nothing waits for that page.
                hidden->clearFocus();
                if (QWidget* back = m_hiddenFocusFrom.data(); back && back != hidden && takesFocus(back))
                    back->setFocus(Qt::OtherFocusReason);
                return;
            }
            m_waitingSelection = selectionOf(hidden);  // a line edit drops it with the focus
            hidden->clearFocus();
            m_waitingShown = hidden;
            // Its route holds the keys meanwhile (Escape), and so does not
            // take the focus back to its first control.
            if (Route* route = Route::of(hidden); route && !route->isCompleted() && route->isVisible())
                route->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!m_waitingShown || !takesFocus(m_waitingShown))
            return;
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == Route::of(m_waitingShown)) {
            m_waitingShown->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(m_waitingShown.data()); edit && m_waitingSelection.length > 0)
                edit->setSelection(m_waitingSelection.anchor, m_waitingSelection.cursor - m_waitingSelection.anchor);
            m_waitingShown = nullptr;
        }
    }

    // The focus Qt handed on (or none, after a control went) gives way to the
    // screen's first field, else, once the rebuild's new controls show, to
    // the nearest control where the one that went stood.
    void settleHandOn()
    {
        if (!std::exchange(m_handOnPending, false) || !m_handOnWindow)
            return;
        m_awaitingHandedTo = false;
        QWidget* focus = m_handOnWindow->focusWidget();
        if (focus != m_handedTo)
            return;  // chosen since: the rebuild's own, a stand-in, a route's
        if (QWidget* field = firstFieldOfScreen(m_handOnWindow)) {
            if (field != focus)
                field->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (Route* route = openRouteOf(m_handOnWindow))
            route->setFocus(Qt::OtherFocusReason);  // holds the keys meanwhile
        else if (focus)
            focus->clearFocus();
        // Qt shows a layout's new widgets a turn after they were added.
        QMetaObject::invokeMethod(
            this,
            [this, place = m_handOnPlace, route = m_handOnRoute, inRoute = m_handOnInRoute] {
                settleOnNeighbour(place, route, inRoute);
            },
            Qt::QueuedConnection);
    }

    // A control disabled while it works stays where it was and gets the focus
    // back once enabled: a neighbour would take a second key meant for it.
    // A control in a route looks for its neighbour in that route only, while
    // it is open: a route closing (holding the keys itself) gives the focus back.
    void settleOnNeighbour(const ControlPlace& place, const QPointer<Route>& placeRoute, bool inRoute,
                           bool rowGone = false)
    {
        if (!place.window || m_waitingShown || (m_handOnFrom && m_handOnFrom->isVisible()))
            return;
        if ((inRoute && (!placeRoute || placeRoute->isCompleted())) ||
            (place.kind && place.kind->inherits(&Route::staticMetaObject)))
            return;
        if (pageLeft(place))
            return;  // the screen shown now is another's, which takes the focus its own way
        Route* route = openRouteOf(place.window);
        if (route && route != placeRoute)
            return;  // the place is under a route opened over it
        QWidget* focus = place.window->focusWidget();
        if (focus && focus != route && focus != place.window && focus->isVisible())
            return;  // chosen since
        if (QWidget* page = hiddenStackPageOf(place)) {
            // Its page gave way to a loading state: a neighbour now would be one
            // outside it (the page's back arrow), the next key acting there. It
            // is looked for once the page shows again, unless the user goes on.
            m_awaitedPage = page;
            m_awaitedPlace = place;
            m_awaitedRoute = placeRoute;
            m_awaitedInRoute = inRoute;
            return;
        }
        // Remade disabled while its work runs (a Select pressed, its row drawn busy):
        // it has the focus back once enabled, a neighbour (another row's Delete) never.
        if (!rowGone && m_active && m_place.name == place.name && standIn(place, true))
            return;
        // Hidden and kept, with what its screen shows in its place (setFocusSuccessor).
        if (QWidget* successor = focusSuccessorOf(m_handOnFrom)) {
            successor->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (QWidget* next = neighbourOf(place, route ? route : screenOf(place.window), rowGone))
            next->setFocus(Qt::OtherFocusReason);
    }

    // The page of a stack holding `place`, hidden now while the stack shows
    // (a view showing its loading page in its place), if any.
    [[nodiscard]] static QWidget* hiddenStackPageOf(const ControlPlace& place)
    {
        for (const QPointer<QWidget>& parent : place.parents) {
            if (!parent || parent->isWindow())
                continue;
            if (parent->isVisible())
                return nullptr;
            if (parent->isHidden() && parent->parentWidget() && parent->parentWidget()->isVisible()) {
                const QStackedLayout* stack = stackOfPage(parent->parentWidget(), parent);
                return stack && stack->stackingMode() == QStackedLayout::StackOne ? parent.data() : nullptr;
            }
        }
        return nullptr;
    }

    // The awaited page shows again, made anew meanwhile (the row deleted
    // there gone): its new controls shown by their layouts a turn later, the
    // neighbour of the place is looked for among them.
    void awaitedPageShown()
    {
        m_awaitedPage = nullptr;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this, place = std::exchange(m_awaitedPlace, {}), route = m_awaitedRoute, inRoute = m_awaitedInRoute] {
                        settleOnNeighbour(place, route, inRoute, true);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_awaitedPage;  // a stack page hidden for a while, holding the place below
    ControlPlace m_awaitedPlace;      // where the control that had the focus stood in it
    QPointer<Route> m_awaitedRoute;
    bool m_awaitedInRoute = false;

    QPointer<QWidget> m_target;
    QPointer<Route> m_placeRoute;  // the route the followed place stands in, if any
    QMetaObject::Connection m_gone;
    ControlPlace m_place;
    QPointer<QWidget> m_hidingFocus;   // the focus inside a widget being hidden now
    QPointer<QWidget> m_stackHost;        // a stack hiding the page that holds the focus, this turn
    QPointer<QWidget> m_stackPageHidden;  // that page
    QPointer<QWidget> m_stackFocus;       // the focus it held
    QPointer<QWidget> m_hiddenFocus;   // focused while not shown, to look at once this turn ends
    QPointer<QWidget> m_hiddenFocusFrom;  // the control that had the focus before it
    QPointer<QWidget> m_focusBefore;      // the control given the focus before the last one
    QPointer<QWidget> m_waitingShown;  // takes the focus once it shows, unless the user goes on
    HeldSelection m_waitingSelection;  // its selected text, selected again then
    QPointer<QWidget> m_handOnWindow;
    QPointer<QWidget> m_handOnFrom;  // the control that went, while it is not deleted
    ControlPlace m_handOnPlace;      // where it stood
    QPointer<Route> m_handOnRoute;   // the route it stood in, if any
    bool m_handOnInRoute = false;
    QPointer<QWidget> m_focusIn;  // the control given the focus last, and what it is
    const QMetaObject* m_focusInKind = nullptr;
    QPointer<Route> m_focusInRoute;
    bool m_focusInInRoute = false;
    QPointer<QWidget> m_left;  // the control that cleared its focus, where it stood
    ControlPlace m_leftPlace;
    QPointer<Route> m_leftRoute;
    bool m_leftInRoute = false;
    bool m_leftQueued = false;
    bool m_leftHandedTo = false;  // it had the focus from Qt's hand-over only
    QPointer<QWidget> m_handedTo;
    QPointer<QWidget> m_lastHandedTo;  // the focus's control, when Qt's hand-over gave it
    bool m_handOnPending = false;
    bool m_awaitingHandedTo = false;
    bool m_active = false;
    bool m_armed = false;
    bool m_tabbing = false;  // a Tab or Backtab is being delivered
    bool m_checkQueued = false;
    bool m_afterPopup = false;  // the check waits for the popup holding the focus to close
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
    // A place on a page left since stands for nothing on the one shown now.
    if (const NotedPlace* noted = notedUnder(from); noted && to && !pageLeft(noted->place))
        note(to, noted->place);
}

QWidget* standInNotedBy(const QObject* owner)
{
    const NotedPlace* noted = notedUnder(owner);
    return noted ? standIn(noted->place) : nullptr;
}

namespace {

// The control nearest in reading order to `control`, which its screen hid and
// keeps (an edit button that gave way to others); null for a shown one and for
// a retired one, which has dropped its name (its screen makes a new one).
QWidget* neighbourOfHidden(QWidget* control)
{
    if (!control || control->isVisible() || control->objectName().isEmpty())
        return nullptr;
    return neighbourOf(placeOf(control), screenOf(control->window()));
}

// The control nearest in reading order to `place`, whose control and row
// went (a row deleted from its dialog), when it stood on the screen shown
// now; no control of the row that took its place. Null otherwise.
QWidget* neighbourOfGoneRow(const ControlPlace& place)
{
    if (!place.window)
        return nullptr;
    QWidget* screen = screenOf(place.window);
    const bool onScreen = std::any_of(place.parents.cbegin(), place.parents.cend(),
                                      [screen](const QPointer<QWidget>& p) { return p == screen && p->isVisible(); });
    return onScreen ? neighbourOf(place, screen, true) : nullptr;
}

}  // namespace

void giveFocusBackToNotedPlace(const QObject* owner, QWidget* window, QWidget* hiddenOpener)
{
    FocusReturnWatch* watch = focusReturnWatch();
    if (!watch)
        return;
    const NotedPlace* noted = notedUnder(owner);
    if (noted)
        watch->follow(nullptr, noted->place);
    // Once the closing turn is over: a search now could meet a parent
    // deleting its children (a route finished from a destructor).
    QMetaObject::invokeMethod(
        watch,
        [watch, window = QPointer<QWidget>(window), opener = QPointer<QWidget>(hiddenOpener),
         place = noted ? noted->place : ControlPlace()] {
            if (!window)
                return;
            QWidget* focus = window->focusWidget();
            const Route* in = focus ? Route::of(focus) : nullptr;
            if (focus && focus->isVisible() && !(in && in->isCompleted()) && !watch->handedOnByQt(focus))
                return;  // a stand-in or the rebuild's own home has it
            if (QWidget* field = firstFieldOfScreen(window))
                field->setFocus(Qt::OtherFocusReason);
            else if (QWidget* beside = neighbourOfHidden(opener))
                beside->setFocus(Qt::OtherFocusReason);  // the screen hid the opener and keeps it
            else if (QWidget* next = neighbourOfGoneRow(place))
                next->setFocus(Qt::OtherFocusReason);  // the opener's row went (a confirmed delete)
            else if (QWidget* home = focusHomeOfScreen(window))
                home->setFocus(Qt::OtherFocusReason);
            else if (in && in->isCompleted())
                focus->clearFocus();  // a key meanwhile would act in the closed route, under its exit
        },
        Qt::QueuedConnection);
}

void setFocusKey(QWidget* widget, const QString& key)
{
    if (widget)
        widget->setProperty(kFocusKey, key);
}

void setTextToolbarButton(QWidget* button)
{
    button->setFocusPolicy(Qt::TabFocus);
    button->setProperty("selvoTextToolbarButton", true);
}

bool isTextToolbarButton(const QWidget* button)
{
    return button->property("selvoTextToolbarButton").toBool();
}

void setFocusSuccessor(QWidget* control, QWidget* successor)
{
    if (control)
        control->setProperty(kFocusSuccessor, QVariant::fromValue(QPointer<QWidget>(successor)));
}

QWidget* focusSuccessorOf(const QWidget* control)
{
    if (!control || control->isVisible())
        return nullptr;
    QWidget* successor = control->property(kFocusSuccessor).value<QPointer<QWidget>>().data();
    return successor && takesFocus(successor) ? successor : nullptr;
}

void handFocusOnFrom(QWidget* focused)
{
    if (!focused)
        return;
    if (FocusReturnWatch* watch = focusReturnWatch())
        watch->handOn(focused, false);
}

void handFocusOnFromInside(QWidget* widget)
{
    if (!widget)
        return;
    if (QWidget* focus = windowFocusHeldBy(widget)) {
        handFocusOnFrom(focus);
        focus->clearFocus();
    }
}

void installFocusHandOver(QApplication* app)
{
    if (app)
        (void)focusReturnWatch();
}

QWidget* firstFieldOfScreen(QWidget* window)
{
    if (!window)
        return nullptr;
    const ControlPlace nowhere;
    for (QWidget* w : controlsInReadingOrder(screenOf(window))) {
        // A route closing over a window without pages is no screen, nor is a menu
        // panel or a bar passing over it.
        const Route* in = Route::of(w);
        if (isTextField(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !(in && in->isCompleted()) &&
            !inPassingEntry(w, nowhere))
            return w;
    }
    return nullptr;
}

void setFocusHome(QWidget* control)
{
    if (control)
        control->setProperty(kFocusHome, true);
}

bool isFocusHome(const QWidget* control)
{
    return control && control->property(kFocusHome).toBool();
}

QWidget* focusHomeOfScreen(QWidget* window)
{
    if (!window || openRouteOf(window))
        return nullptr;
    for (QWidget* w : controlsInReadingOrder(screenOf(window)))
        if (isFocusHome(w) && takesFocus(w))
            return w;
    return nullptr;
}

bool focusReachedByUser(const QWidget* control)
{
    return control && control->property(kFocusReached).toBool();
}

void giveFocusBack(QWidget* control)
{
    if (!control)
        return;
    markReached(control);  // where the user was: their opener, or its stand-in
    control->setFocus(Qt::OtherFocusReason);
    if (FocusReturnWatch* watch = focusReturnWatch())
        watch->start(control);
}

}  // namespace selvo::ui
