#pragma once

#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/shell/router/route_def.h"
#include "selvo_deroruda/src/shell/router/screen_groups.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

class Clock;
class RouterView;

// The application's one client-side router: a table of routes turned into
// screens inside a RouterView. Every navigation passes the top-level redirect,
// then the redirect of each route on the matched path from the outermost in
// (loading a route's screen group before its redirect), again after each
// redirect, at most `redirectLimit` redirects in a row. A newer navigation
// supersedes one still resolving.
class Router final : public Navigation {
    Q_OBJECT
public:
    using TopLevelRedirect = std::function<std::optional<QString>(const RouterLocation&)>;
    using Printer = ScreenGroups::Printer;

    struct Options {
        std::vector<RouteDef> routes;
        TopLevelRedirect topLevelRedirect;
        int redirectLimit = 5;
        bool transitions = true;  // the 300 ms slide and fade of every page
    };
    // Why a navigation ended on the error page: for the log, and for the merchant.
    struct Failure {
        QString logged;
        Wording shown;
    };

    explicit Router(Options options, QObject* parent = nullptr);
    ~Router() override;

    // The widget the screens are shown in (made once, owned by `parent`).
    RouterView* createView(QWidget* parent);
    [[nodiscard]] RouterView* view() const;

    void go(const QString& location, std::any extra = {}) override;
    void push(const QString& location, std::any extra = {}) override;
    void pop() override;
    [[nodiscard]] bool canPop() const override;
    void refresh() override;
    [[nodiscard]] QString location() const override;
    [[nodiscard]] QWidget* currentPage() const override { return currentScreen(); }

    [[nodiscard]] ScreenGroups& groups() { return m_groups; }
    // The route table it was made with.
    [[nodiscard]] const std::vector<RouteDef>& routes() const { return m_options.routes; }
    void setClock(Clock* clock);
    // Where the "[router] " lines go (standard output by default).
    void setPrinter(Printer print) { m_print = std::move(print); }

    // The innermost screen shown, and the frame around it when there is one.
    [[nodiscard]] QWidget* currentScreen() const;
    [[nodiscard]] RouterFrame* currentFrame() const;
    [[nodiscard]] const RouterState* currentState() const;
    [[nodiscard]] bool isResolving() const { return m_resolving > 0; }

    // A screen that asks before it is left: while the screen holding `owner`
    // is the top page, every go, push or pop to another location waits for
    // `check` and goes on only when it answers true (a refresh never asks:
    // what leaves with no location after it asks mayLeavePage first).
    // One question at a time: navigations asked for meanwhile are dropped.
    // The check goes with `owner`; setting another replaces it.
    // A check asked only when its page goes (`LeaveAsk::whenDropped`) is not
    // asked for a push over its page, and is asked for a go while its page is
    // kept under a push (the go drops it). An owner inside a dialog or panel
    // counts for the page that route closes with, on every way out, before the
    // page's own check; inside one over the shell, only for what leaves with no
    // location after it.
    void setLeaveCheck(QWidget* owner, LeaveCheck check, LeaveAsk ask = LeaveAsk::onEveryWayOut) override;
    QCoro::Task<bool> mayLeavePage() override;
    [[nodiscard]] bool isAskingToLeave() const { return m_askingToLeave; }
    // Whether a page of the stack has a leave check.
    [[nodiscard]] bool asksBeforeLeaving() const;

signals:
    // A navigation ended on an error page (no route, too many redirects, a
    // failed guard or screen group).
    void navigationFailed(const QString& location, const QString& message);

private:
    enum class Mode { go, push, refresh };
    struct Resolved;
    struct Page;

    QCoro::Task<> navigate(QString location, std::any extra, Mode mode);
    enum class Leaving { push, pop, go, everything };
    QCoro::Task<bool> mayLeave(QString target, Leaving leaving);
    // The checks to ask, in turn, before `leaving`.
    [[nodiscard]] std::vector<LeaveCheck> leaveChecks(Leaving leaving) const;
    QCoro::Task<> popAfterAsking();
    void popNow();
    QCoro::Task<Resolved> resolve(QString location, std::any extra);
    void show(Resolved resolved, Mode mode);
    void showError(const QString& location, Failure failure, Mode mode);
    // Ends every page but the widgets kept (the one being replaced or shown).
    void dropPages(QWidget* keep, QWidget* alsoKeep);
    void pushPage(std::unique_ptr<Page> page);
    [[nodiscard]] Clock* clock() const;

    Options m_options;
    ScreenGroups m_groups;
    QPointer<RouterView> m_view;
    Clock* m_clock = nullptr;
    Printer m_print;
    std::vector<std::unique_ptr<Page>> m_stack;
    RequestScope m_navigating;
    int m_resolving = 0;
    struct LeaveHook {
        QPointer<QWidget> owner;
        LeaveCheck check;
        LeaveAsk ask = LeaveAsk::onEveryWayOut;
    };
    std::vector<LeaveHook> m_leaveHooks;
    bool m_askingToLeave = false;
};

// Closing `window` is a way out of the page shown too: a page with a leave
// check asks first, and the window closes once it answered yes.
void askBeforeClosing(Router* router, QWidget* window);

// Shows the router's pages: each fills the view; a new one slides up from 0.3
// of the height while it fades in over 300 ms (ease-out), then the page it
// covers goes (or hides, when pushed over).
class RouterView final : public QWidget {
    Q_OBJECT
public:
    explicit RouterView(QWidget* parent = nullptr);
    void present(QWidget* page, QWidget* replaced, bool keepReplaced, bool animate, Clock* clock);
    void reveal(QWidget* page, QWidget* removed);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace selvo::ui
