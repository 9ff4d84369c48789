#include "selvo_deroruda/src/kit/core/route.h"

#include "selvo_deroruda/src/kit/core/cached_blur.h"
#include "selvo_deroruda/src/kit/core/route_openers.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"

#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QToolButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

#ifdef __linux__
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace selvo::ui {

void markMainAction(QAbstractButton* button)
{
    if (button)
        button->setProperty("mainAction", true);
}

QAbstractButton* mainActionIn(const QWidget* scope)
{
    QAbstractButton* main = nullptr;
    if (!scope)
        return nullptr;
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && isMainAction(button))
            main = button;  // the innermost, latest made one wins
    return main;
}

bool isMainAction(const QAbstractButton* button)
{
    if (!button)
        return false;
    if (button->property("mainAction").toBool())
        return true;
    const auto* push = qobject_cast<const QPushButton*>(button);
    return push && push->isDefault();
}

void RouteCompletion::complete(std::optional<std::any> result)
{
    if (done)
        return;
    done = true;
    value = std::move(result);
    const bool hasValue = value.has_value();
    for (auto& listener : std::exchange(listeners, {}))
        listener(hasValue);
    for (auto handle : std::exchange(waiters, {})) {
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

namespace {

bool plainEnter(const QKeyEvent* key);
bool pressPageEnter(QWidget* window);
bool closePanelOnEscape(QWidget* window, const QWidget* lastPressed);
bool goBackFromPage(QWidget* window);

// The widget that holds the focus for `pressed`: an item view for its viewport.
static QWidget* focusHolderOf(QWidget* pressed)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(pressed->parentWidget()); area && area->viewport() == pressed)
        return area;
    return pressed;
}

// Remembers the control the user last pressed or typed in: the opener of a
// route, which often does not take the focus when clicked.
// It also notes, for each Enter, whether the control that took it first (the
// focus at that moment) was a line edit whose returnPressed a form answers.
class OpenerTracker final : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> last;
    QPointer<QWidget> lastPressed;  // by the mouse only
    // The control a pop-up (a row's menu) was opened from: a route opened
    // from the pop-up's row has it as its opener.
    QPointer<QWidget> popupOpener;
    // The control the user or the code put the focus on; not one Qt picked
    // when the window became active with nothing focused.
    QPointer<QWidget> chosenFocus;
    QPointer<QWidget> focusLeft;  // the control that lost the focus last
    QPointer<QWidget> typedIn;    // the control the last key was typed in
    bool enterAnswered = false;
    bool enterSeen = false;  // the Enter being delivered has met its first receiver
    bool tabbingBack = false;  // a Shift+Tab is being delivered

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key counts where it was typed (the focus), not at the parents it
        // passes on to: Enter on a button is pressed by the window's rule.
        const bool typedHere = event->type() == QEvent::KeyPress &&
                               (!QApplication::focusWidget() || watched == QApplication::focusWidget());
        const bool pressedHere = event->type() == QEvent::MouseButtonPress || typedHere;
        if (pressedHere && watched->isWidgetType())
            last = static_cast<QWidget*>(watched);
        if (typedHere && watched->isWidgetType())
            typedIn = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            lastPressed = static_cast<QWidget*>(watched);
        // Where that control stands, for a route opened once a rebuild has replaced it.
        // A click on a painted list's viewport counts for the list.
        if (pressedHere && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (QWidget* holder = focusHolderOf(w); !qobject_cast<QScrollArea*>(holder))
                w = holder;
            if (!w->isWindow() && !w->objectName().isEmpty() && (w->focusPolicy() & Qt::TabFocus))
                notePlaceOf(this, w);
        }
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto* w = static_cast<QWidget*>(watched); w->windowType() == Qt::Popup && last && !last->isWindow())
                popupOpener = last;
        if (event->type() == QEvent::FocusOut && watched->isWidgetType())
            focusLeft = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Qt moves the focus off a control as it is disabled: the next
            // one in the chain was chosen by no one either.
            const bool offDisabled = reason == Qt::TabFocusReason && focusLeft && !focusLeft->isEnabled();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !offDisabled)
                chosenFocus = static_cast<QWidget*>(watched);
        }
        // A key press passes here once for each widget it propagates to; the
        // first of them is the control that took it. (A real window's key
        // press reaches its QWindow first, which is no widget: not counted.)
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // Before the focused control moves the focus: the screens' reading order.
                auto* receiver = static_cast<QWidget*>(watched);
                QWidget* window = receiver->window();
                if (receiver == (window->focusWidget() ? window->focusWidget() : window)) {
                    applyReadingTabOrders(window);
                    tabbingBack = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
                    if (tabbingBack)
                        QMetaObject::invokeMethod(this, [this] { tabbingBack = false; }, Qt::QueuedConnection);
                }
            }
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                enterSeen = false;
            else if (!enterSeen) {
                enterSeen = true;
                enterAnswered = answersReturn(watched);
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                static_cast<QWidget*>(watched)->isWindow() &&
                (closePanelOnEscape(static_cast<QWidget*>(watched), lastPressed) ||
                 goBackFromPage(static_cast<QWidget*>(watched)))) {
                key->accept();
                return true;
            }
            // Reached the window untaken: the page's own Enter rule.
            if (enterSeen && static_cast<QWidget*>(watched)->isWindow()) {
                const bool answered = enterAnswered;
                enterSeen = false;
                if (!answered && plainEnter(key) && pressPageEnter(static_cast<QWidget*>(watched))) {
                    key->accept();
                    return true;
                }
            }
        } else if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
            enterSeen = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool answersReturn(QObject* watched);
};

struct EscapePanel {
    QPointer<QWidget> panel;
    std::function<void()> close;
};

std::vector<EscapePanel>& escapePanels()
{
    static std::vector<EscapePanel> panels;
    return panels;
}

// Escape that reached the window untaken, with no route open over the page.
bool closePanelOnEscape(QWidget* window, const QWidget* lastPressed)
{
    if (const OverlayHost* host = OverlayHost::of(window); host && host->topRoute())
        return false;
    auto& panels = escapePanels();
    std::erase_if(panels, [](const EscapePanel& p) { return !p.panel; });
    std::vector<const EscapePanel*> shown;
    for (const EscapePanel& p : panels)
        if (p.panel->isVisible() && p.panel->window() == window)
            shown.push_back(&p);
    const auto holding = [&](const QWidget* w) -> const EscapePanel* {
        for (const EscapePanel* p : shown)
            if (w && (w == p->panel || p->panel->isAncestorOf(w)))
                return p;
        return nullptr;
    };
    const EscapePanel* target = holding(window->focusWidget());
    if (!target)
        target = holding(lastPressed);
    if (!target && shown.size() == 1)
        target = shown.front();
    if (!target || !target->close)
        return false;
    const std::function<void()> close = target->close;  // it may drop its own entry
    close();
    return true;
}

std::vector<EscapePanel>& escapeBacks()
{
    static std::vector<EscapePanel> pages;
    return pages;
}

// Escape that reached the window untaken, no route or side panel taking it:
// the page shown goes back (the latest made, when pages hold pages).
bool goBackFromPage(QWidget* window)
{
    if (const OverlayHost* host = OverlayHost::of(window); host && host->topRoute())
        return false;
    auto& pages = escapeBacks();
    std::erase_if(pages, [](const EscapePanel& p) { return !p.panel; });
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (!page->panel->isVisible() || page->panel->window() != window || !page->close)
            continue;
        const Navigation* navigation = Navigation::of(page->panel);
        const QWidget* shown = navigation ? navigation->currentPage() : nullptr;
        if (shown && shown != page->panel && !shown->isAncestorOf(page->panel))
            continue;
        const std::function<void()> back = page->close;
        back();
        return true;
    }
    return false;
}

bool plainEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
}

OpenerTracker* openerTracker();

// The button a plain Enter presses: the focused one (not a toggle), if any. A
// button Qt focused by itself (as the window became active, or off a control
// being disabled) was chosen by no one: the place's main action answers instead.
QAbstractButton* focusedButton(QWidget* focus)
{
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (!button || !button->isVisible() || !button->isEnabled() || button->isCheckable())
        return nullptr;
    const OpenerTracker* tracker = openerTracker();
    return !tracker || tracker->chosenFocus == button ? button : nullptr;
}

// Enter that nothing on a page took (no route open): presses the focused
// button, else the main action nearest around the focus.
bool pressPageEnter(QWidget* window)
{
    if (const OverlayHost* host = OverlayHost::of(window); host && host->topRoute())
        return false;  // the route has its own rule, and it passed
    QWidget* focus = window->focusWidget();
    for (const QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<const OverlayEntry*>(w))
            return false;  // a menu or a bar floating over the page
    QAbstractButton* target = focusedButton(focus);
    // A page's main action answers the Enter given inside its key scope (the
    // panel around it that is marked so, else the whole window): a panel's
    // Save does not answer a search field of the list beside it.
    int deepest = -1;
    for (QAbstractButton* button : target ? QList<QAbstractButton*>{} : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || !isMainAction(button))
            continue;
        QWidget* scope = button->parentWidget();
        while (scope && scope != window && !scope->property("keyScope").toBool())
            scope = scope->parentWidget();
        if (!scope || (scope != window && !(focus && scope->isAncestorOf(focus))))
            continue;
        int depth = 0;
        for (const QWidget* w = scope; w != window; w = w->parentWidget())
            ++depth;
        if (depth >= deepest) {  // the innermost scope, the latest made button
            deepest = depth;
            target = button;
        }
    }
    if (!target)
        return false;
    target->click();
    return true;
}

OpenerTracker* openerTracker()
{
    static QPointer<OpenerTracker> tracker;
    if (!tracker)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            tracker = new OpenerTracker(app);
            app->installEventFilter(tracker);
        }
    return tracker;
}

// With SELVO_OPENED_LOG naming a file, each route opened appends a line to it:
// its content's class and name, then the call stack as "module+offset" frames
// (tools/dialogs-opened reads them against the places that open one).
void logOpened(const QWidget* content)
{
#ifdef __linux__
    static const QByteArray path = qgetenv("SELVO_OPENED_LOG");
    if (path.isEmpty())
        return;
    void* frames[32];
    const int count = backtrace(frames, 32);
    QByteArray line = QByteArray("opened\t") + content->metaObject()->className() + '\t' +
                      content->objectName().toUtf8();
    for (int i = 1; i < count; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname)
            line += '\t' + QByteArray(info.dli_fname) + '+' +
                    QByteArray::number(quint64(quintptr(frames[i]) - quintptr(info.dli_fbase)) - 1, 16);
    }
    line += '\n';
    if (const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644); fd >= 0) {
        (void)!::write(fd, line.constData(), size_t(line.size()));  // one write: lines of parallel runs stay whole
        ::close(fd);
    }
#else
    Q_UNUSED(content);
#endif
}

}  // namespace

void watchRouteOpeners()
{
    (void)openerTracker();
}

void closeOnEscape(QWidget* panel, std::function<void()> close)
{
    (void)openerTracker();
    if (!panel)
        return;
    panel->setProperty("keyScope", true);  // its main action answers Enter inside it only
    escapePanels().push_back({panel, std::move(close)});
}

void goBackOnEscape(QWidget* page, std::function<void()> back)
{
    (void)openerTracker();
    if (page)
        escapeBacks().push_back({page, std::move(back)});
}

// A control that can take the focus back: shown, enabled, not in a closing route.
static bool takesFocusBack(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled() || widget->isWindow())
        return false;
    const Route* route = Route::of(widget);
    return !route || !route->isCompleted();
}

Route::Route(Options options, QWidget* content) : m_options(std::move(options)), m_content(content)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // It holds the focus while nothing inside has it (Escape and Enter reach
    // it), and is no Tab stop: Tab goes from the last control to the first.
    // While a control inside has the focus it takes none by a click (see
    // keepFocusInside).
    setFocusPolicy(Qt::ClickFocus);
    content->setParent(this);
}

Route::~Route()
{
    // The children go after this body, in ~QWidget, and clear the focus as
    // they go: the application's signal must not reach this route by then.
    disconnect(m_focusConnection);
    for (const BackdropBlur& blur : std::as_const(m_backdropBlurs))
        if (blur.widget && blur.effect && blur.widget->graphicsEffect() == blur.effect)
            blur.widget->setGraphicsEffect(nullptr);
    m_completion->complete(std::nullopt);
}

void Route::open(OverlayHost* host)
{
    logOpened(m_content);
    Clock* clock = RootScope::clockOf(host->window());
    m_transition = new Animation(clock, m_options.enter, m_options.curve, this);
    connect(m_transition, &Animation::changed, this, [this] {
        if (OverlayHost* h = OverlayEntry::host())
            layoutIn(h->window()->rect());
        update();
    });
    connect(m_transition, &Animation::dismissed, this, [this] {
        if (OverlayHost* h = OverlayEntry::host())
            h->remove(this);
    });
    // The opener may be disabled or hidden while it works (a Test button
    // showing its progress): whether it takes the focus back is asked on close.
    OpenerTracker* tracker = openerTracker();
    QWidget* pressed = tracker ? tracker->last.data() : nullptr;
    // A menu's row, or a button on it: the menu has gone, its button stays.
    if (pressed && pressed->window()->windowType() == Qt::Popup)
        pressed = tracker->popupOpener.data();
    const Route* pressedIn = pressed ? Route::of(pressed) : nullptr;
    if (pressed && !pressed->isWindow() && pressed->window() == host->window() &&
        !(pressedIn && pressedIn->isCompleted())) {
        m_opener = focusHolderOf(pressed);
        notePlaceOf(this, m_opener);  // a rebuild may replace it while the route is up
    } else if (tracker && !pressed) {
        copyNotedPlace(tracker, this);  // it went already (a Test button rebuilt while it works)
    }
    // The window's own focus when the application's is none (an inactive window keeps it).
    QWidget* focused = QApplication::focusWidget();
    m_focusBefore = focused && focused->window() == host->window() ? focused : host->window()->focusWidget();
    m_typingBefore = tracker && m_focusBefore && tracker->typedIn == m_focusBefore;
    host->insert(this);
    // Tab walks a dialog's controls as they stand: rows from the top, each from its start side.
    setReadingTabOrder(this, {{m_content}});
    m_content->show();
    setFocus(Qt::OtherFocusReason);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_focusConnection =
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                // A click on a control that takes no focus (a tool button, a chip, a card) or on
                // the ground would give it to the route, the nearest parent taking click focus,
                // away from the field the merchant is typing in.
                setFocusPolicy(now && now != this && isAncestorOf(now) ? Qt::NoFocus : Qt::ClickFocus);
                keepFocusInside(now);
            });
    if (!focusFirstField()) {
        // Content built once shown (forms made on their first polish): look again then,
        // unless the user or the content has put the focus somewhere meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The window's own focus: the application's is none while the window is inactive.
                if (const QWidget* focus = window()->focusWidget(); !isCompleted() && (!focus || focus == this))
                    focusFirstField();
            },
            Qt::QueuedConnection);
    }
    m_transition->forward();
}

namespace {

// Whether a screen answers the signal itself (a line edit's returnPressed
// moving on to the next field or submitting), through QObject's protected test.
struct SignalProbe final : QObject {
    static bool connected(const QObject* object, const QMetaMethod& signal)
    {
        bool (QObject::*probe)(const QMetaMethod&) const = &SignalProbe::isSignalConnected;
        return (object->*probe)(signal);
    }
};

bool takesKeys(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace

bool OpenerTracker::answersReturn(QObject* watched)
{
    auto* line = qobject_cast<QLineEdit*>(watched);
    return line && SignalProbe::connected(line, QMetaMethod::fromSignal(&QLineEdit::returnPressed));
}

namespace {

// A field one chooses in rather than types: a drop-down, a list, a slider,
// a check box or a radio button. Push buttons and painted tiles are none:
// Enter on the route presses the dialog's main action.
bool isChoiceField(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QAbstractSlider*>(w))
        return true;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isCheckable() && !qobject_cast<const QPushButton*>(w) &&
           !qobject_cast<const QToolButton*>(w);
}

}  // namespace

bool Route::focusFirstField()
{
    // The first text field, else the first field to choose in.
    for (const auto isField : {&isTextField, &isChoiceField})
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            // A spin box's own line edit is reached through the spin box.
            if (!isAncestorOf(w) || !takesKeys(w) || !isField(w) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

void Route::focusFirstStop()
{
    if (isCompleted())
        return;
    if (const QWidget* focus = window()->focusWidget(); focus && focus != this && isAncestorOf(focus))
        return;
    for (QWidget* w : controlsInReadingOrder(m_content)) {
        if (!takesKeys(w))
            continue;
        w->setFocus(Qt::OtherFocusReason);
        if (OpenerTracker* tracker = openerTracker(); tracker && tracker->chosenFocus == w)
            tracker->chosenFocus = nullptr;
        return;
    }
}

QAbstractButton* Route::enterButton() const
{
    // A question whose answer Enter must not guess (a delete): only the focused button.
    if (m_content->property("enterOnlyFocused").toBool())
        return nullptr;
    if (QAbstractButton* main = mainActionIn(m_content))
        return main;
    // A main action shown but disabled (its fields not ready) is still the
    // answer: Enter presses nothing rather than another button.
    for (QAbstractButton* button : m_content->findChildren<QAbstractButton*>())
        if (button->isVisible() && isMainAction(button))
            return nullptr;
    if (!m_enterPressesOnlyButton)
        return nullptr;
    // A dialog's answer: its only push button, else its only emphasised one
    // (Save beside a text-styled Cancel). That one shown but disabled (its work
    // running) is still the answer: Enter presses nothing, never the Cancel beside it.
    QAbstractButton* only = nullptr;
    QAbstractButton* emphasised = nullptr;
    int pushButtons = 0;
    int emphasisedButtons = 0;
    int emphasisedShown = 0;
    bool emphasisedShownEnabled = false;
    for (QAbstractButton* button : m_content->findChildren<QAbstractButton*>()) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (!push || !push->isVisible())
            continue;
        const QString variant = push->property("variant").toString();
        const bool emphasis = !push->isFlat() && !push->isCheckable() && variant != QLatin1String("text") &&
                              variant != QLatin1String("outlined");
        if (emphasis) {
            ++emphasisedShown;
            emphasisedShownEnabled = push->isEnabled();
        }
        if (!push->isEnabled())
            continue;
        ++pushButtons;
        only = push;
        if (emphasis) {
            ++emphasisedButtons;
            emphasised = push;
        }
    }
    if (emphasisedShown == 1 && !emphasisedShownEnabled)
        return nullptr;
    if (pushButtons == 1)
        return only;
    return emphasisedButtons == 1 ? emphasised : nullptr;
}

void Route::keepFocusInside(QWidget* now)
{
    if (now && now != this && isAncestorOf(now))
        m_focusInside = now;
    if (!now) {
        // The focused control was deleted: once it is gone, take the focus
        // back unless the window itself lost it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!QApplication::focusWidget() && window()->isActiveWindow())
                    keepFocusInside(window());
            },
            Qt::QueuedConnection);
        return;
    }
    if (isCompleted() || now == this || isAncestorOf(now) || now->window() != window())
        return;
    if (now->property("keysBesideRoutes").toBool())
        return;  // a snack bar's action F6 went to over the route
    OverlayHost* h = host();
    if (!h || h->topRoute() != this)
        return;
    // A control below that takes the focus meanwhile (a page opened under the
    // route focusing its field) has it on close: the focus from before may be
    // on a page that has gone since.
    if (takesFocusBack(now))
        m_focusBefore = now;
    // Tab walked out, or the focused control went away: back to the first control
    // inside; Shift+Tab out of the first: round to the last.
    const OpenerTracker* tracker = openerTracker();
    const bool back = tracker && tracker->tabbingBack;
    QWidget* inside = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            inside = w;
            if (!back)
                break;
        }
    if (inside)
        inside->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void Route::close(std::any value)
{
    finish(std::move(value));
}

void Route::dismiss()
{
    finish(std::nullopt);
}

void Route::requestDismiss(std::function<void()> gone)
{
    if (isCompleted())
        return;
    if (m_askingToDismiss) {
        // Nothing open above: the question was answered, its end is on its way.
        if (host() && host()->topRoute() == this)
            m_dismissAgain = std::move(gone);
        return;
    }
    std::erase_if(m_dismissChecks, [this](const OwnedCheck& c) { return !c.owner || !isAncestorOf(c.owner); });
    if (m_dismissChecks.empty()) {
        dismiss();
        if (gone)
            gone();
        return;
    }
    askThenDismiss(std::move(gone));
}

QCoro::Task<> Route::askThenDismiss(std::function<void()> gone)
{
    QPointer<Route> self(this);
    // Cancel leaves the focus where the merchant had it, whatever the question gave it back to
    // (a click on the barrier put it on the route itself).
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus))
        focus = m_focusInside;
    m_askingToDismiss = true;
    m_dismissAgain.reset();
    bool leave = true;
    const std::vector<OwnedCheck> checks = m_dismissChecks;
    for (const OwnedCheck& c : checks) {
        if (!c.owner)
            continue;
        auto asking = c.check();
        leave = co_await std::move(asking);
        if (!self || !leave)
            break;
    }
    if (!self)
        co_return;
    m_askingToDismiss = false;
    std::optional<std::function<void()>> again = std::exchange(m_dismissAgain, std::nullopt);
    if (isCompleted())
        co_return;
    if (leave) {
        dismiss();
        for (std::function<void()>* then : {&gone, again ? &*again : nullptr})
            if (then && *then)
                (*then)();
        co_return;
    }
    if (focus && focus != this && isAncestorOf(focus) && focus->isVisible() && focus->isEnabled())
        giveFocusBack(focus);
    if (again)
        requestDismiss(std::move(*again));
}

void Route::setDismissCheck(QWidget* owner, DismissCheck check)
{
    std::erase_if(m_dismissChecks, [owner](const OwnedCheck& c) { return !c.owner || c.owner == owner; });
    if (owner && check)
        m_dismissChecks.push_back({owner, std::move(check)});
}

bool Route::hasDismissCheckBesides(const QWidget* owner) const
{
    return std::any_of(m_dismissChecks.begin(), m_dismissChecks.end(),
                       [this, owner](const OwnedCheck& c) { return c.owner && c.owner != owner && isAncestorOf(c.owner); });
}

void Route::onCompleted(std::function<void(bool)> listener)
{
    if (m_completion->done)
        listener(m_completion->value.has_value());
    else
        m_completion->listeners.push_back(std::move(listener));
}

void Route::finish(std::optional<std::any> result)
{
    if (m_completion->done)
        return;
    m_completion->complete(std::move(result));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QWidget* focus = QApplication::focusWidget(); !focus || focus == this || isAncestorOf(focus)) {
        // The opener first; its stand-in (a walk over the opener's parents) only
        // when the opener cannot take the focus.
        const auto takes = [this](QWidget* w) { return takesFocusBack(w) && !isAncestorOf(w); };
        QWidget* back = m_opener.data();
        // A button that takes no focus, or a text toolbar's clicked, left the caret in its field:
        // back there; so did one whose click took none (a field's own) pressed while typing in
        // the field. One the keys reached and pressed had the focus itself.
        if (back &&
            (back->focusPolicy() == Qt::NoFocus || isTextToolbarButton(back) ||
             (!(back->focusPolicy() & Qt::ClickFocus) && m_typingBefore)) &&
            m_focusBefore && m_focusBefore != back && isTextField(m_focusBefore) && takes(m_focusBefore))
            back = m_focusBefore.data();
        if (!takes(back))
            back = standInNotedBy(this);
        if (!takes(back))
            back = focusSuccessorOf(m_opener);  // the screen hid the opener and shows another in its place
        // An opener its own work disabled (a bulk action whose question this was)
        // takes the focus back once that work ends and enables it again: its
        // place is followed, not the control Qt handed the focus to as it was disabled.
        const bool openerBusy = m_opener && !takes(back) && m_opener->isVisible() && !m_opener->isEnabled() &&
                                !m_opener->isWindow() && !isAncestorOf(m_opener);
        // The focus from before only where the user had put it, or on a field
        // or the home a page marked.
        if (!takes(back) && !openerBusy && m_focusBefore &&
            (focusReachedByUser(m_focusBefore) || isTextField(m_focusBefore) || isFocusHome(m_focusBefore)))
            back = m_focusBefore.data();
        if (takes(back))
            giveFocusBack(back);
        else
            giveFocusBackToNotedPlace(this, window(), m_opener);  // its rows are being made anew
    }
    if (!m_transition) {
        deleteLater();
        return;
    }
    m_transition->setDuration(m_options.exit);
    m_transition->reverse();
}

Route* Route::of(const QWidget* widget)
{
    for (const QObject* o = widget; o; o = o->parent())
        if (auto* route = qobject_cast<Route*>(const_cast<QObject*>(o)))
            return route;
    return nullptr;
}

void Route::layoutIn(const QRect& windowRect)
{
    setGeometry(windowRect);
    const double t = m_transition ? m_transition->value() : 0;
    if (m_options.barrierBlur > 0)
        blurBackdrop(t);
    layoutContent(rect(), t);
}

// The window's widgets below this route blur while it is up, live, so a page
// that loads meanwhile shows through; the blur goes with the route.
void Route::blurBackdrop(double t)
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    if (m_backdropBlurs.isEmpty()) {
        for (QObject* child : window->children()) {
            if (child == this)
                break;  // the rest stands above
            auto* below = qobject_cast<QWidget*>(child);
            if (!below || below->isHidden() || below->isWindow() || below->graphicsEffect())
                continue;
            auto* blur = new CachedBlurEffect;
            blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
            below->setGraphicsEffect(blur);
            m_backdropBlurs.append({below, blur});
        }
    }
    for (const BackdropBlur& blur : std::as_const(m_backdropBlurs))
        if (blur.effect)
            blur.effect->setBlurRadius(2 * m_options.barrierBlur * std::clamp(t, 0.0, 1.0));
}

void Route::refitOnLayoutRequest(QObject* watched, QEvent* event, std::function<bool()> stale)
{
    if (watched != m_content || event->type() != QEvent::LayoutRequest || m_refitQueued || isCompleted())
        return;
    m_refitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this, stale = std::move(stale)] {
            m_refitQueued = false;
            if (!isCompleted() && m_content && stale())
                relayout();
        },
        Qt::QueuedConnection);
}

void Route::relayout()
{
    if (OverlayHost* h = host())
        layoutIn(h->window()->rect());
}

void Route::changeEvent(QEvent* event)
{
    OverlayEntry::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange && !isCompleted())
        relayout();
}

void Route::paintEvent(QPaintEvent*)
{
    if (m_options.barrierColor.alpha() == 0)
        return;
    QPainter p(this);
    QColor c = m_options.barrierColor;
    c.setAlphaF(float(c.alphaF() * (m_transition ? std::clamp(m_transition->raw(), 0.0, 1.0) : 0.0)));
    p.fillRect(rect(), c);
}

void Route::setWorking(QWidget* part, bool working)
{
    const bool before = isWorking();
    std::erase_if(m_working, [part](const QPointer<QWidget>& w) { return !w || w == part; });
    if (working) {
        m_working.emplace_back(part);
        // A part that goes while it works has ended its work.
        disconnect(part, &QObject::destroyed, this, nullptr);
        connect(part, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(this, [this] {
                if (!isWorking())
                    emit workEnded();
            }, Qt::QueuedConnection);
        });
    } else {
        disconnect(part, &QObject::destroyed, this, nullptr);
        if (before && !isWorking())
            emit workEnded();
    }
}

bool Route::isWorking() const
{
    return std::any_of(m_working.begin(), m_working.end(), [](const QPointer<QWidget>& w) { return !w.isNull(); });
}

void Route::mousePressEvent(QMouseEvent* event)
{
    if (!m_content->geometry().contains(event->position().toPoint()) && m_options.barrierDismissible && !holdsOpen())
        requestDismiss();
    event->accept();
}

void Route::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (m_escapeHandler) {
            if (!isCompleted())
                m_escapeHandler();
        } else if (m_options.escapeDismisses && !holdsOpen()) {
            requestDismiss();
        }
        event->accept();
        return;
    }
    if (plainEnter(event) && !isCompleted()) {
        // Reached here: no control inside took the key (line edits pass it on,
        // after their returnPressed, which a form may answer itself).
        QWidget* focus = QApplication::focusWidget();
        OpenerTracker* tracker = openerTracker();
        const bool answered = tracker && tracker->enterSeen && tracker->enterAnswered;
        if (tracker)
            tracker->enterSeen = false;
        QAbstractButton* focused = focusedButton(focus);
        QAbstractButton* target = focused && isAncestorOf(focused) ? focused : enterButton();
        if (!answered && target) {
            target->click();
            event->accept();
            return;
        }
    }
    OverlayEntry::keyPressEvent(event);
}

// --- placing the content: dialog, sheet, side panel ---

namespace {

// The minimum width and height a dialog's content was built with, kept aside
// while a narrower or lower window makes it smaller.
constexpr auto kOwnMinimumWidth = "selvoDialogOwnMinimumWidth";
constexpr auto kOwnMinimumHeight = "selvoDialogOwnMinimumHeight";

// A content whose own minimum (a fixed width, a least height) is more than the
// room takes the room: its own minimum comes back once the window holds it
// again. Gives that own minimum.
int fitOwnMinimum(QWidget* c, const char* kept, int current, int room, void (QWidget::*setMinimum)(int))
{
    const QVariant held = c->property(kept);
    const int own = held.isValid() ? held.toInt() : current;
    if (own > room) {
        c->setProperty(kept, own);
        (c->*setMinimum)(std::max(room, 0));
    } else if (held.isValid()) {
        (c->*setMinimum)(own);
        c->setProperty(kept, QVariant());
    }
    return own;
}

void placeAsDialog(QWidget* c, const QRect& windowRect, double t, QMargins insets)
{
    const QRect avail = windowRect.marginsRemoved(insets);
    const int ownMinimum = fitOwnMinimum(c, kOwnMinimumWidth, c->minimumWidth(), avail.width(), &QWidget::setMinimumWidth);
    fitOwnMinimum(c, kOwnMinimumHeight, c->minimumHeight(), avail.height(), &QWidget::setMinimumHeight);
    const QSize hint = c->sizeHint().expandedTo(c->minimumSizeHint());
    int w = std::min(std::max({hint.width(), 280, ownMinimum}), std::min(avail.width(), c->maximumWidth()));
    int h = c->hasHeightForWidth() ? c->heightForWidth(w) : hint.height();
    // Centred at the height it gets: never less than its own least height.
    h = std::min(std::max({h, 1, c->minimumHeight()}), std::min(avail.height(), c->maximumHeight()));
    QRect target(0, 0, w, h);
    target.moveCenter(windowRect.center() + QPoint(0, int((1 - t) * 12)));
    c->setGeometry(target);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(c->graphicsEffect());
    if (t < 1) {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(c);
            c->setGraphicsEffect(effect);
        }
        effect->setOpacity(t);
    } else if (effect) {
        c->setGraphicsEffect(nullptr);
    }
}

// Its height is the content's (never below its minimum), between the two
// shares of the window's height, and never more than the window; `drag`
// pulls it down.
// The height a sheet gives its content across the window.
int sheetHeight(const QWidget* c, const QRect& windowRect, double maxRatio, double minRatio)
{
    const int w = windowRect.width();
    const int h = std::max(c->hasHeightForWidth() ? c->heightForWidth(w) : c->sizeHint().height(), c->minimumHeight());
    const int most = std::min(windowRect.height(), int(windowRect.height() * maxRatio));
    return std::min(std::max({h, 1, int(windowRect.height() * minRatio)}), most);
}

void placeAsSheet(QWidget* c, const QRect& windowRect, double t, double maxRatio, double minRatio, double drag)
{
    const int h = sheetHeight(c, windowRect, maxRatio, minRatio);
    const int y = windowRect.bottom() + 1 - int(h * t) + int(drag);
    c->setGeometry(windowRect.left(), y, windowRect.width(), h);
}

void placeAsSidePanel(QWidget* c, const QRect& windowRect, double t, bool rtl)
{
    const int w = std::min(std::max(c->sizeHint().width(), c->minimumWidth()), windowRect.width());
    const int offset = int((1 - t) * w);
    const int x = rtl ? windowRect.left() - offset : windowRect.right() + 1 - w + offset;
    c->setGeometry(x, windowRect.top(), w, windowRect.height());
}

// A downward drag on a sheet's content follows the pointer; let go beyond a
// third of its height, it dismisses the route. True when it took the event.
bool dragSheet(Route& route, QEvent* event, double& drag, std::optional<double>& pressY)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressY = static_cast<QMouseEvent*>(event)->globalPosition().y();
        return true;
    case QEvent::MouseMove:
        if (pressY) {
            drag = std::max(0.0, static_cast<QMouseEvent*>(event)->globalPosition().y() - *pressY);
            route.layoutIn(route.rect());
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (pressY) {
            pressY.reset();
            const bool far = drag > route.content()->height() / 3.0;
            drag = 0;
            if (far)
                route.requestDismiss();
            if (!route.isCompleted())
                route.layoutIn(route.rect());  // back in place, also when a question kept it
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace

// --- dialog ---

DialogRoute::DialogRoute(Options options, QWidget* content, QMargins insets)
    : Route(std::move(options), content), m_insets(insets)
{
    content->installEventFilter(this);
}

void DialogRoute::layoutContent(const QRect& windowRect, double t)
{
    m_placedHint = content()->sizeHint();
    placeAsDialog(content(), windowRect, t, m_insets);
}

// Content filled in after the dialog opened (an answer in place of a
// spinner) asks for another size; the dialog takes it on a later turn, once
// the new rows show. Only a new size hint places it again, so a placement
// that stirs the content does not loop.
bool DialogRoute::eventFilter(QObject* watched, QEvent* event)
{
    refitOnLayoutRequest(watched, event, [this] { return content()->sizeHint() != m_placedHint; });
    return Route::eventFilter(watched, event);
}

// --- bottom sheet ---

SheetRoute::SheetRoute(Options options, QWidget* content, double maxHeightRatio, double minHeightRatio)
    : Route(std::move(options), content), m_maxHeightRatio(maxHeightRatio), m_minHeightRatio(minHeightRatio)
{
    content->installEventFilter(this);
}

void SheetRoute::layoutContent(const QRect& windowRect, double t)
{
    placeAsSheet(content(), windowRect, t, m_maxHeightRatio, m_minHeightRatio, m_drag);
}

bool SheetRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && !isCompleted() && dragSheet(*this, event, m_drag, m_pressY))
        return true;
    // Not while dragged: the drag places it.
    refitOnLayoutRequest(watched, event, [this] {
        return !m_pressY && content()->height() != sheetHeight(content(), rect(), m_maxHeightRatio, m_minHeightRatio);
    });
    return Route::eventFilter(watched, event);
}

// --- side panel ---

DrawerRoute::DrawerRoute(Options options, QWidget* content) : Route(std::move(options), content)
{
    // A side panel shows chips and tiles, not one dialog answer.
    m_enterPressesOnlyButton = false;
}

void DrawerRoute::layoutContent(const QRect& windowRect, double t)
{
    placeAsSidePanel(content(), windowRect, t, layoutDirection() == Qt::RightToLeft);
}

// --- by the window's size ---

AdaptiveRoute::AdaptiveRoute(Options options, QWidget* content, Presentation initial, Chooser choose)
    : Route(std::move(options), content), m_choose(std::move(choose)), m_presentation(initial)
{
    m_enterPressesOnlyButton = initial != Presentation::sidePanel;
    content->installEventFilter(this);
}

void AdaptiveRoute::present(Presentation presentation)
{
    if (presentation == m_presentation)
        return;
    m_presentation = presentation;
    m_enterPressesOnlyButton = presentation != Presentation::sidePanel;
    m_drag = 0;
    m_pressY.reset();
    if (presentation != Presentation::dialog)
        content()->setGraphicsEffect(nullptr);  // a dialog's fade left halfway
    emit presentationChanged(presentation);
}

void AdaptiveRoute::layoutContent(const QRect& windowRect, double t)
{
    if (m_choose && !isCompleted())
        present(m_choose(windowRect.size()));
    switch (m_presentation) {
    case Presentation::dialog:
        m_placedHint = content()->sizeHint();
        placeAsDialog(content(), windowRect, t, kDialogInsets);
        break;
    case Presentation::sheet:
        placeAsSheet(content(), windowRect, t, 1.0, 0.0, m_drag);
        break;
    case Presentation::sidePanel:
        placeAsSidePanel(content(), windowRect, t, layoutDirection() == Qt::RightToLeft);
        break;
    }
}

bool AdaptiveRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && !isCompleted() && m_presentation == Presentation::sheet &&
        dragSheet(*this, event, m_drag, m_pressY))
        return true;
    // As a dialog or a sheet it takes a size its content asks for anew; a side panel is the window's height.
    refitOnLayoutRequest(watched, event, [this] {
        switch (m_presentation) {
        case Presentation::dialog:
            return content()->sizeHint() != m_placedHint;
        case Presentation::sheet:
            return !m_pressY && content()->height() != sheetHeight(content(), rect(), 1.0, 0.0);
        case Presentation::sidePanel:
            break;
        }
        return false;
    });
    return Route::eventFilter(watched, event);
}

bool isSidePanel(const Route* route)
{
    if (qobject_cast<const DrawerRoute*>(route))
        return true;
    const auto* adaptive = qobject_cast<const AdaptiveRoute*>(route);
    return adaptive && adaptive->presentation() == Presentation::sidePanel;
}

void dismissWhenGone(Route* route, QObject* context)
{
    route->m_belongsTo = context;
    QObject::connect(context, &QObject::destroyed, route, [route] {
        QMetaObject::invokeMethod(
            route,
            [route] {
                if (!route->isCompleted())
                    route->dismiss();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace selvo::ui

namespace selvo::ui {

bool heldByOpenRoutes(QWidget* area, std::function<void()> later)
{
    if (!area)
        return false;
    const auto inside = [area](const Route* route) {
        const auto* widget = qobject_cast<const QWidget*>(route->belongsTo());
        return !route->isCompleted() && widget && (widget == area || area->isAncestorOf(widget));
    };
    const QList<Route*> routes = OverlayHost::of(area)->routes();
    const auto open = std::find_if(routes.begin(), routes.end(), inside);
    if (open == routes.end())
        return false;
    // One wait per area: the call made when it ends asks again and waits for a route opened since.
    static const char* const kWaiting = "selvoHeldByRoutes";
    if (area->property(kWaiting).toBool())
        return true;
    area->setProperty(kWaiting, true);
    QObject::connect(*open, &QObject::destroyed, area, [area, later = std::move(later)] {
        QMetaObject::invokeMethod(
            area,
            [area, later] {
                area->setProperty(kWaiting, false);
                later();
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace selvo::ui
