#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"

#include <QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>

#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QAbstractButton;
class QGraphicsBlurEffect;

namespace selvo::ui {

// Marks `button` as its route's or its page's main action: Enter pressed
// anywhere in the route, or on the page inside its key scope (the nearest
// parent with the property "keyScope", else the window), but on another
// button or in a text box that takes Enter, presses it. A default push button
// counts too.
void markMainAction(QAbstractButton* button);
[[nodiscard]] bool isMainAction(const QAbstractButton* button);
// The visible, enabled main action inside `scope` (the innermost, latest made), if any.
[[nodiscard]] QAbstractButton* mainActionIn(const QWidget* scope);

// Makes Escape close `panel`, a side panel of a page that is no route: an
// Escape that nothing else took, while the panel is shown and no route is open
// over the page, runs `close`, wherever the focus is on the page (a click on a
// tool button leaves it outside). With several panels shown, the one holding
// the focus or the last press wins. The panel becomes a key scope: its main
// action answers an Enter given inside it, not one given beside it.
void closeOnEscape(QWidget* panel, std::function<void()> close);
// Makes Escape run `back` while `page` is the page shown (a sub-page going
// back to the page above it): an Escape that nothing else took, with no route
// open over the page and no side panel of `closeOnEscape` shown to close.
void goBackOnEscape(QWidget* page, std::function<void()> back);

// How a route ended: with a value, or with nothing (barrier, Escape, close).
struct RouteCompletion {
    bool done = false;
    std::optional<std::any> value;
    std::vector<std::coroutine_handle<>> waiters;
    std::vector<std::function<void(bool hasValue)>> listeners;

    void complete(std::optional<std::any> result);
};

// Awaits the end of a route: `co_await route->result<T>()` gives the value it
// closed with, or nothing. Waiters resume from the event loop, never inside
// the close call, so the route may already be gone.
template <typename T>
class RouteResult {
public:
    explicit RouteResult(std::shared_ptr<RouteCompletion> state) : m_state(std::move(state)) {}
    [[nodiscard]] bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> handle) { m_state->waiters.push_back(handle); }
    std::optional<T> await_resume() const
    {
        if (!m_state->value)
            return std::nullopt;
        if (const T* v = std::any_cast<T>(&*m_state->value))
            return *v;
        return std::nullopt;
    }

private:
    std::shared_ptr<RouteCompletion> m_state;
};

// A modal entry of the overlay: a barrier over the window and one content
// widget, with an enter and an exit transition. It completes exactly once.
// On opening it puts the cursor in its first text field, else the focus on its
// first field to choose in (a drop-down, a list, a check box); it is no Tab
// stop itself. Enter presses the
// focused button, else the visible main action (`markMainAction`), else the
// only visible push button of a dialog or sheet, else its only emphasised one
// (not flat, not a text or outlined variant); a content with the property
// "enterOnlyFocused" answers only the focused button (`DialogEnter`).
class Route : public OverlayEntry {
    Q_OBJECT
public:
    struct Options {
        QColor barrierColor = QColor(0, 0, 0, 138);  // black at 54 %
        double barrierBlur = 0;  // what lies behind, blurred this much under the barrier (0: sharp)
        bool barrierDismissible = true;
        bool escapeDismisses = true;  // Escape and back end the route
        // Neither Escape nor the barrier ends the route while work runs inside
        // it (setWorking): for work whose outcome the content itself shows.
        bool staysWhileWorking = false;
        milliseconds enter{150};
        milliseconds exit{150};
        Curve curve = Curve::easeOutCubic;
    };

    Route(Options options, QWidget* content);
    ~Route() override;

    // Inserts the route into `host` and runs its enter transition.
    void open(OverlayHost* host);
    // Ends the route with a value (exits, then leaves the overlay).
    void close(std::any value);
    // Ends the route with nothing.
    void dismiss();
    // The merchant's way out (Escape, the barrier, a close chip, Cancel): asks
    // the route's leave checks first and dismisses only when they all let it go,
    // then runs `gone`. The program's own close (after a save) calls close or
    // dismiss instead. One that comes while the question is answered but not
    // yet told (its Cancel, then Escape at once) asks again after it.
    void requestDismiss(std::function<void()> gone = {});
    // Asked by requestDismiss while `owner` stands inside the route: true lets
    // the route go. Goes with `owner`; an empty check removes it.
    using DismissCheck = std::function<QCoro::Task<bool>()>;
    void setDismissCheck(QWidget* owner, DismissCheck check);
    // Whether a part inside other than `owner` set a check (a form with its own question).
    [[nodiscard]] bool hasDismissCheckBesides(const QWidget* owner) const;
    // Whether requestDismiss is asking now.
    [[nodiscard]] bool isAskingToDismiss() const { return m_askingToDismiss; }

    [[nodiscard]] bool isCompleted() const { return m_completion->done; }
    [[nodiscard]] QWidget* content() const { return m_content; }
    // The control the route was opened from: its opener, else the focus before it.
    [[nodiscard]] QWidget* openedFrom() const { return m_opener ? m_opener.data() : m_focusBefore.data(); }
    [[nodiscard]] double transition() const { return m_transition->value(); }
    [[nodiscard]] const Options& options() const { return m_options; }

    template <typename T>
    [[nodiscard]] RouteResult<T> result() const
    {
        return RouteResult<T>(m_completion);
    }
    // Called once when the route completes.
    void onCompleted(std::function<void(bool hasValue)> listener);

    // The route that `widget` sits in, if any.
    static Route* of(const QWidget* widget);
    // The control the route belongs to (dismissWhenGone), while it stands.
    [[nodiscard]] QObject* belongsTo() const { return m_belongsTo.data(); }

    // Puts the focus on the content's first control in reading order, unless
    // one inside has it (a wizard whose step shows no field). It counts as
    // chosen by no one: Enter still presses the main action until the user moves.
    void focusFirstStop();

    // Escape and back run `handler` in place of the options' rule: a close
    // that asks first, or that waits while work runs, as the close button does.
    void setEscapeHandler(std::function<void()> handler) { m_escapeHandler = std::move(handler); }

    // Marks `part` of the content as working (a save on its way) or done.
    // A route left by its page waits for the work (bindToPage); one that
    // staysWhileWorking ignores the barrier and Escape meanwhile.
    void setWorking(QWidget* part, bool working);
    [[nodiscard]] bool isWorking() const;
    // Whether Escape and the barrier leave the route open now.
    [[nodiscard]] bool holdsOpen() const { return m_options.staysWhileWorking && isWorking(); }

signals:
    // No part works any more: the last one ended, or went.
    void workEnded();

public:

    void layoutIn(const QRect& windowRect) override;
    // Lays the content out again after its size hint changed.
    void relayout();

protected:
    // Places the content for the window at transition value t (0..1).
    virtual void layoutContent(const QRect& windowRect, double t) = 0;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A language switch's new direction moves a side panel to the other edge.
    void changeEvent(QEvent* event) override;

    // Whether Enter may press the only push button shown (dialogs, sheets).
    bool m_enterPressesOnlyButton = true;

    // On the content's LayoutRequest, places it again on a later turn when
    // `stale` then says what it asks differs from what it was placed for (a
    // text filled in or switched to a longer language), so a placement that
    // stirs the content does not loop.
    void refitOnLayoutRequest(QObject* watched, QEvent* event, std::function<bool()> stale);

private:
    void finish(std::optional<std::any> result);
    // Blurs what the window shows below this route (barrierBlur), by `t` of the way.
    void blurBackdrop(double t);
    // While on top, keyboard focus stays inside the route.
    void keepFocusInside(QWidget* now);
    // The cursor in the first enabled text field, if any; true when placed.
    bool focusFirstField();
    // The button Enter presses, if any.
    [[nodiscard]] QAbstractButton* enterButton() const;

    Options m_options;
    QWidget* m_content;
    QPointer<QWidget> m_opener;       // takes the focus back on close, when it still can
    QPointer<QWidget> m_focusBefore;  // else the focus from before the route opened
    bool m_typingBefore = false;      // the last key before it opened was typed there
    std::function<void()> m_escapeHandler;
    QCoro::Task<> askThenDismiss(std::function<void()> gone);
    struct OwnedCheck {
        QPointer<QWidget> owner;
        DismissCheck check;
    };
    std::vector<OwnedCheck> m_dismissChecks;
    bool m_askingToDismiss = false;
    std::optional<std::function<void()>> m_dismissAgain;  // a request after the answer, with its `gone`
    QPointer<QWidget> m_focusInside;  // the last control inside that held the focus
    QPointer<QObject> m_belongsTo;
    friend void dismissWhenGone(Route* route, QObject* context);
    std::vector<QPointer<QWidget>> m_working;
    Animation* m_transition = nullptr;
    struct BackdropBlur {
        QPointer<QWidget> widget;
        QPointer<QGraphicsBlurEffect> effect;
    };
    QList<BackdropBlur> m_backdropBlurs;
    QMetaObject::Connection m_focusConnection;
    bool m_refitQueued = false;
    std::shared_ptr<RouteCompletion> m_completion = std::make_shared<RouteCompletion>();
};

// The room a centred dialog leaves to the window's edges.
inline constexpr QMargins kDialogInsets{40, 24, 40, 24};

// A centred dialog: fades and grows in.
class DialogRoute final : public Route {
    Q_OBJECT
public:
    DialogRoute(Options options, QWidget* content, QMargins insets = kDialogInsets);

protected:
    void layoutContent(const QRect& windowRect, double t) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins m_insets;
    QSize m_placedHint;  // the content's size hint it was last placed for
};

// A bottom sheet: slides up; a downward drag on it dismisses it. Its height is
// the content's, between the two shares of the window's height, and never more
// than the window: content that needs more scrolls its own body.
class SheetRoute final : public Route {
    Q_OBJECT
public:
    SheetRoute(Options options, QWidget* content, double maxHeightRatio = 1.0, double minHeightRatio = 0.0);

protected:
    void layoutContent(const QRect& windowRect, double t) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_maxHeightRatio;
    double m_minHeightRatio;
    double m_drag = 0;
    std::optional<double> m_pressY;
};

// A side panel at the end edge of the window (the left edge right to left),
// full height, sliding in from beyond that edge.
class DrawerRoute final : public Route {
    Q_OBJECT
public:
    DrawerRoute(Options options, QWidget* content);

protected:
    void layoutContent(const QRect& windowRect, double t) override;
};

// How an adaptive route shows its content.
enum class Presentation { dialog, sheet, sidePanel };

// A route shown as a dialog, a bottom sheet or a side panel by the window's
// size, laid out as DialogRoute, SheetRoute and DrawerRoute are. It follows
// the window while open: when `choose` answers another presentation for the
// new size, the content stays as it is (its focus, what was typed) and
// `presentationChanged` lets it change its frame before it is placed anew.
class AdaptiveRoute final : public Route {
    Q_OBJECT
public:
    using Chooser = std::function<Presentation(QSize window)>;

    // As a sheet its height is the content's, at most the window's.
    AdaptiveRoute(Options options, QWidget* content, Presentation initial, Chooser choose);

    [[nodiscard]] Presentation presentation() const { return m_presentation; }

signals:
    void presentationChanged(Presentation now);

protected:
    void layoutContent(const QRect& windowRect, double t) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(Presentation presentation);

    Chooser m_choose;
    Presentation m_presentation;
    QSize m_placedHint;  // as a dialog: the content's size hint it was last placed for
    double m_drag = 0;
    std::optional<double> m_pressY;
};

// Whether `route` shows as a side panel now.
[[nodiscard]] bool isSidePanel(const Route* route);

// Dismisses `route` once `context` (the widget it was opened for) is gone, on
// the turn after its destructor: while a widget tells it goes its guards still
// hold and it still reads as shown, so the focus given back then would stay on
// the deleted widget.
void dismissWhenGone(Route* route, QObject* context);

// Whether a route that belongs to a control inside `area` (dismissWhenGone: a
// field's picker) is open. When one is, `later` runs on the turn after the last
// of them went, so a view that would rebuild its fields under an open picker
// holds the rebuild until the pick is written. Repeated calls while held run
// `later` once.
[[nodiscard]] bool heldByOpenRoutes(QWidget* area, std::function<void()> later);

}  // namespace selvo::ui
