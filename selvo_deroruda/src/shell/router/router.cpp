#include "selvo_deroruda/src/shell/router/router.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/router/router_error_page.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QLoggingCategory>
#include <QResizeEvent>

#include <cstdio>

namespace selvo::ui {

struct Router::Resolved {
    bool ok = false;
    QString location;
    RouterState state;
    RouteMatch match;
    Failure error;
};

struct Router::Page {
    QString location;
    RouterState state;
    const RouteDef* frameDef = nullptr;
    const RouteDef* screenDef = nullptr;
    QString frameKey;
    QPointer<QWidget> widget;  // what the view shows: the frame or the screen
    QPointer<RouterFrame> frame;
    QPointer<QWidget> screen;
};

Q_LOGGING_CATEGORY(lcRouter, "selvo.router", QtWarningMsg)

namespace {

void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The one in flight: its text for the log, the system's words for the page.
Router::Failure failureOf(const std::exception_ptr& thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        return {QString::fromUtf8(error.what()), failureWording(std::current_exception())};
    } catch (...) {
        return {QStringLiteral("Unknown navigation failure"), kitWording(&KitTexts::somethingWentWrong)};
    }
}

}  // namespace

Router::Router(Options options, QObject* parent) : Navigation(parent), m_options(std::move(options)), m_print(printLine) {}

Router::~Router() = default;

RouterView* Router::createView(QWidget* parent)
{
    if (!m_view)
        m_view = new RouterView(parent);
    return m_view;
}

RouterView* Router::view() const
{
    return m_view;
}

void Router::setClock(Clock* clock)
{
    m_clock = clock;
}

Clock* Router::clock() const
{
    if (m_clock)
        return m_clock;
    return RootScope::clockOf(m_view ? static_cast<const QObject*>(m_view.data()) : this);
}

void Router::go(const QString& location, std::any extra)
{
    navigate(location, std::move(extra), Mode::go);
}

void Router::push(const QString& location, std::any extra)
{
    navigate(location, std::move(extra), Mode::push);
}

void Router::refresh()
{
    if (m_stack.empty())
        return;
    const Page& top = *m_stack.back();
    navigate(top.state.location(), top.state.extra, Mode::refresh);
}

bool Router::canPop() const
{
    return m_stack.size() > 1;
}

void Router::setLeaveCheck(QWidget* owner, LeaveCheck check, LeaveAsk ask)
{
    std::erase_if(m_leaveHooks, [owner](const LeaveHook& hook) { return !hook.owner || hook.owner == owner; });
    if (owner && check)
        m_leaveHooks.push_back({owner, std::move(check), ask});
}

std::vector<Navigation::LeaveCheck> Router::leaveChecks(Leaving leaving) const
{
    // The top page first; below it the pages kept under pushes, which a go or
    // the end of everything drops with it.
    std::vector<LeaveCheck> checks;
    for (auto page = m_stack.rbegin(); page != m_stack.rend(); ++page) {
        const bool top = page == m_stack.rbegin();
        if (!top && (leaving == Leaving::push || leaving == Leaving::pop))
            break;
        QWidget* screen = (*page)->screen;
        LeaveCheck check;
        std::vector<LeaveCheck> inRoutes;
        for (const LeaveHook& hook : m_leaveHooks) {
            if (!screen || !hook.owner)
                continue;
            // A form in a dialog or panel stands for the page the route closes with (any way out of
            // it closes the route, a push too); one over the shell only for the end of everything.
            if (const Route* route = Route::of(hook.owner)) {
                const QWidget* held = pageOf(route);
                if (!route->isCompleted() && (held ? held == screen : top && leaving == Leaving::everything))
                    inRoutes.push_back(hook.check);
                continue;
            }
            if ((hook.owner == screen || screen->isAncestorOf(hook.owner))
                && !(top && leaving == Leaving::push && hook.ask == LeaveAsk::whenDropped))
                check = hook.check;
        }
        // The routes first: they stand over their page.
        for (LeaveCheck& c : inRoutes)
            checks.push_back(std::move(c));
        if (check)
            checks.push_back(std::move(check));
    }
    return checks;
}

bool Router::asksBeforeLeaving() const
{
    return !leaveChecks(Leaving::everything).empty();
}

QCoro::Task<bool> Router::mayLeavePage()
{
    auto asking = mayLeave(QString(), Leaving::everything);
    const bool leave = co_await std::move(asking);
    co_return leave;
}

QCoro::Task<bool> Router::mayLeave(QString target, Leaving leaving)
{
    if (m_askingToLeave)
        co_return false;
    const std::vector<LeaveCheck> checks = leaveChecks(leaving);
    // The location shown again keeps its page, unless its route starts anew.
    const bool anew = leaving == Leaving::go && !m_stack.empty() && m_stack.back()->screenDef
        && m_stack.back()->screenDef->anewWhenShown;
    if (checks.empty() || (!target.isEmpty() && !anew && RouterLocation::parse(target).toString() == location()))
        co_return true;
    QPointer<Router> guard(this);
    m_askingToLeave = true;
    bool leave = true;
    for (const LeaveCheck& check : checks) {
        try {
            auto asking = check(target);
            leave = co_await std::move(asking);
        } catch (const std::exception& error) {
            qCWarning(lcRouter).noquote() << "leave check failed" << error.what();
            leave = false;
        }
        if (!guard)
            co_return false;
        if (!leave)
            break;
    }
    m_askingToLeave = false;
    co_return leave;
}

void Router::pop()
{
    if (!canPop() || m_askingToLeave)
        return;
    popAfterAsking();
}

QCoro::Task<> Router::popAfterAsking()
{
    QPointer<Router> guard(this);
    const QString below = m_stack[m_stack.size() - 2]->location;
    const bool leave = co_await mayLeave(below, Leaving::pop);
    if (guard && leave && canPop())
        popNow();
}

void Router::popNow()
{
    m_navigating.cancel();  // a pop overtakes a navigation still resolving
    std::unique_ptr<Page> top = std::move(m_stack.back());
    m_stack.pop_back();
    Page& below = *m_stack.back();
    if (below.frame && below.frame == top->frame) {
        // The same frame showed both: the page below was kept under the push.
        if (!below.screen)
            below.screen = below.screenDef && below.screenDef->build ? below.screenDef->build(below.state, below.frame)
                                                                     : new QWidget;
        below.frame->showPage(below.screen, below.state, false);
    } else if (m_view) {
        m_view->reveal(below.widget, top->widget);
    }
    emit locationChanged(below.location);
}

QString Router::location() const
{
    return m_stack.empty() ? QString() : m_stack.back()->location;
}

QWidget* Router::currentScreen() const
{
    return m_stack.empty() ? nullptr : m_stack.back()->screen.data();
}

RouterFrame* Router::currentFrame() const
{
    return m_stack.empty() ? nullptr : m_stack.back()->frame.data();
}

const RouterState* Router::currentState() const
{
    return m_stack.empty() ? nullptr : &m_stack.back()->state;
}

QCoro::Task<> Router::navigate(QString location, std::any extra, Mode mode)
{
    QPointer<Router> guard(this);
    if (mode != Mode::refresh) {
        const bool leave = co_await mayLeave(location, mode == Mode::push ? Leaving::push : Leaving::go);
        if (!guard || !leave)
            co_return;
    }
    const ScopedRequest request = m_navigating.start();
    ++m_resolving;
    Resolved resolved;
    try {
        resolved = co_await resolve(location, std::move(extra));
    } catch (...) {
        resolved = {.ok = false, .location = location, .error = failureOf(std::current_exception())};
    }
    if (!request && !request.overtaken())
        co_return;  // the router went
    qCDebug(lcRouter).noquote() << "resolved" << redactedLocation(resolved.location) << resolved.ok << resolved.error.logged;
    --m_resolving;
    if (!request)
        co_return;  // a newer navigation or a pop took over
    const QString target = resolved.location;
    try {
        if (resolved.ok)
            show(std::move(resolved), mode);
        else
            showError(resolved.location, resolved.error, mode == Mode::refresh ? Mode::go : mode);
    } catch (...) {
        Failure failure = failureOf(std::current_exception());
        qCWarning(lcRouter).noquote() << "cannot show" << redactedLocation(target) << failure.logged;
        showError(target, std::move(failure), mode == Mode::refresh ? Mode::go : mode);
    }
}

QCoro::Task<Router::Resolved> Router::resolve(QString location, std::any extra)
{
    QPointer<Router> guard(this);
    int redirects = 0;
    QString current = location;
    auto tooMany = [&] {
        return Resolved{.ok = false,
                        .location = current,
                        .error = {QStringLiteral("Too many redirects (more than %1) while opening %2")
                                      .arg(m_options.redirectLimit)
                                      .arg(redactedLocation(location)),
                                  [](const i18n::Translations& t) { return t.g().router().tooManyRedirects(); }}};
    };
    for (;;) {
        const RouterLocation uri = RouterLocation::parse(current);
        if (m_options.topLevelRedirect) {
            if (auto next = m_options.topLevelRedirect(uri)) {
                if (++redirects > m_options.redirectLimit)
                    co_return tooMany();
                current = *next;
                continue;
            }
        }
        auto match = matchRoute(m_options.routes, uri.path);
        if (!match) {
            const QString path = redactedLocation(uri.path);
            co_return Resolved{.ok = false, .location = current,
                               .error = {QStringLiteral("No page at %1").arg(path),
                                         [path](const i18n::Translations& t) { return t.g().router().noPage(path); }}};
        }
        RouterState state{uri, match->pathParameters, match->fullPath, extra};
        std::optional<QString> next;
        for (const RouteDef* route : match->chain) {
            if (!route->group.isEmpty() && !m_groups.isLoaded(route->group)) {
                OverlayHost* overlay = m_view ? OverlayHost::rootOf(m_view) : nullptr;
                co_await m_groups.load(route->group, overlay, clock(), this, m_print);
                if (!guard)
                    co_return Resolved{};
            }
            if (route->redirect) {
                next = co_await route->redirect(state);
                if (!guard)
                    co_return Resolved{};
                if (next)
                    break;
            }
        }
        if (next) {
            if (++redirects > m_options.redirectLimit)
                co_return tooMany();
            current = *next;
            continue;
        }
        co_return Resolved{.ok = true, .location = uri.toString(), .state = std::move(state), .match = *match};
    }
}

void Router::show(Resolved resolved, Mode mode)
{
    const RouteDef* frameDef = nullptr;
    const RouteDef* screenDef = nullptr;
    for (const RouteDef* route : resolved.match.chain) {
        if (route->frame && !frameDef)
            frameDef = route;
        if (route->build)
            screenDef = route;
    }
    Page* top = m_stack.empty() ? nullptr : m_stack.back().get();
    if (top && top->location == resolved.location && top->widget) {
        const bool anew = screenDef && screenDef->anewWhenShown && mode != Mode::refresh;
        if (mode != Mode::push && !anew)
            return;  // already shown: keep the screen and what the user typed
    }
    if (mode == Mode::refresh)
        mode = Mode::go;

    auto page = std::make_unique<Page>();
    page->location = resolved.location;
    page->state = resolved.state;
    page->frameDef = frameDef;
    page->screenDef = screenDef;
    if (frameDef && frameDef->frameKey)
        page->frameKey = frameDef->frameKey(resolved.state);
    // A frame of the same key stays: only its page changes.
    const bool screenInFrame = screenDef && frameDef
        && std::find(resolved.match.chain.begin(), resolved.match.chain.end(), screenDef)
               > std::find(resolved.match.chain.begin(), resolved.match.chain.end(), frameDef);
    QWidget* screen = nullptr;
    RouterFrame* reusedFrame = frameDef && top && top->frame && top->frameDef == frameDef && top->frameKey == page->frameKey
        ? top->frame.data()
        : nullptr;
    try {
        QWidget* parent = reusedFrame ? static_cast<QWidget*>(reusedFrame) : m_view.data();
        screen = screenDef ? screenDef->build(resolved.state, parent) : nullptr;
        if (frameDef && screenInFrame && !reusedFrame)
            page->frame = frameDef->frame(resolved.state, m_view);
    } catch (...) {
        delete screen;
        showError(resolved.location, failureOf(std::current_exception()), mode);
        return;
    }
    if (screen)
        screen->hide();  // shown where it belongs below
    if (reusedFrame) {
        page->frame = top->frame;
        page->widget = top->widget;
        page->screen = screen ? screen : new QWidget;
        page->frame->showPage(page->screen, resolved.state, mode == Mode::push);
        if (mode == Mode::go) {
            // The pages the frame kept under pushes go with the stack.
            for (const auto& old : m_stack)
                if (old->frame == page->frame && old->screen && old->screen != page->screen)
                    old->screen->deleteLater();
            dropPages(page->widget, nullptr);
        }
        pushPage(std::move(page));
        return;
    }
    if (frameDef && screenInFrame) {
        RouterFrame* frame = page->frame;
        page->screen = screen;
        frame->showPage(screen, resolved.state, false);
        page->widget = frame;
    } else {
        page->screen = screen ? screen : new QWidget;
        page->widget = page->screen;
    }
    page->widget->setObjectName(page->widget->objectName().isEmpty() ? QStringLiteral("routerPage")
                                                                    : page->widget->objectName());
    QWidget* replaced = top ? top->widget.data() : nullptr;
    if (m_view) {
        const bool keep = mode == Mode::push;
        m_view->present(page->widget, replaced, keep, m_options.transitions && replaced, clock());
    }
    if (mode == Mode::go)
        dropPages(replaced, page->widget);
    pushPage(std::move(page));
}

void Router::dropPages(QWidget* keep, QWidget* alsoKeep)
{
    // The view deletes the page it replaced once its transition ends.
    for (auto& old : m_stack)
        if (old->widget && old->widget != keep && old->widget != alsoKeep)
            old->widget->deleteLater();
    m_stack.clear();
}

void Router::pushPage(std::unique_ptr<Page> page)
{
    m_stack.push_back(std::move(page));
    qCInfo(lcRouter).noquote() << "shown" << redactedLocation(m_stack.back()->location);
    emit locationChanged(m_stack.back()->location);
}

void Router::showError(const QString& location, Failure failure, Mode mode)
{
    Resolved resolved;
    resolved.ok = true;
    resolved.location = location;
    resolved.state.uri = RouterLocation::parse(location);
    Page* top = m_stack.empty() ? nullptr : m_stack.back().get();
    auto page = std::make_unique<Page>();
    page->location = location;
    page->state = resolved.state;
    page->screen = createRouterErrorPage(failure.shown, this);
    page->widget = page->screen;
    QWidget* replaced = top ? top->widget.data() : nullptr;
    if (m_view)
        m_view->present(page->widget, replaced, mode == Mode::push, false, clock());
    if (mode != Mode::push)
        dropPages(replaced, nullptr);
    m_stack.push_back(std::move(page));
    emit navigationFailed(redactedLocation(location), failure.logged);
    emit locationChanged(location);
}

// --- view ---

RouterView::RouterView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("routerView"));
}

namespace {

// What the screen showed before a page came in, painted over it and fading
// out while the page slides up: the same picture as the page fading in over
// the one it replaces, without an opacity effect on the page (Qt cannot paint
// an effect inside another, and pages hold their own fading parts).
class OutgoingCover final : public QWidget {
public:
    OutgoingCover(QPixmap picture, QColor ground, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_ground(ground)
    {
        setObjectName(QStringLiteral("routerOutgoingCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void setStrength(double strength)
    {
        m_strength = strength;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_strength);
        if (m_picture.isNull())
            painter.fillRect(rect(), m_ground);
        else
            painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    QColor m_ground;
    double m_strength = 1;
};

// What the window shows of `widget` now, copied from the window's backing
// store: a grab would lay out every child again (hidden ones too) and paint
// the whole page once more, here on every navigation. A grab still where the
// window's pixels are not all in that image (children composited as textures,
// such as web views) or the platform keeps them elsewhere.
QPixmap shownPicture(QWidget* widget)
{
    static const bool imageStore = [] {
        const QString platform = QGuiApplication::platformName();
        return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen")
               || platform == QLatin1String("windows");
    }();
    QBackingStore* store = widget->backingStore();
    // Before its first resize a store has no image, and the windows platform's
    // then hands out a device that points nowhere.
    QPaintDevice* device = imageStore && store && !store->size().isEmpty() ? store->paintDevice() : nullptr;
    const auto textured = [widget] {
        for (const QWidget* child : widget->findChildren<QWidget*>())
            if (child->inherits("QOpenGLWidget") || child->inherits("QQuickWidget"))
                return true;
        return false;
    };
    if (!device || device->devType() != QInternal::Image || textured())
        return widget->grab();
    const auto* image = static_cast<const QImage*>(device);
    const qreal ratio = image->devicePixelRatio();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    const QRect source = QRectF(QPointF(at) * ratio, QSizeF(widget->size()) * ratio).toAlignedRect();
    if (!image->rect().contains(source))
        return widget->grab();
    QPixmap picture = QPixmap::fromImage(image->copy(source));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace

void RouterView::present(QWidget* page, QWidget* replaced, bool keepReplaced, bool animate, Clock* clock)
{
    QPointer<QWidget> old(replaced);
    auto settle = [old, keepReplaced] {
        if (!old)
            return;
        if (keepReplaced)
            old->hide();
        else
            old->deleteLater();
    };
    const bool fade = animate && clock;
    // Taken before the page shows over it.
    const QPixmap outgoing = fade && old && old->isVisible() ? shownPicture(old) : QPixmap();
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    page->raise();
    if (!fade) {
        settle();
        return;
    }
    // The page left stays shown under its picture while the new one fades in: a
    // key meanwhile would act on its control. The new page focuses its own way.
    if (QWidget* focus = window()->focusWidget(); focus && old && old->isAncestorOf(focus))
        focus->clearFocus();
    auto* cover = new OutgoingCover(outgoing, palette().color(QPalette::Window), this);
    cover->setGeometry(rect());
    cover->show();
    cover->raise();
    auto* run = new Animation(clock, milliseconds(300), Curve::easeOut, page);
    QPointer<QWidget> shown(page);
    QPointer<OutgoingCover> veil(cover);
    connect(run, &Animation::changed, page, [this, shown, veil, run] {
        const double t = run->value();
        if (veil)
            veil->setStrength(1.0 - t);
        if (shown)
            shown->move(0, int(0.3 * height() * (1.0 - t)));
    });
    connect(run, &Animation::completed, page, [shown, veil, run, settle] {
        if (shown)
            shown->move(0, 0);
        delete veil.data();
        settle();
        run->deleteLater();
    });
    // The cover goes with the page if the page goes first.
    connect(page, &QObject::destroyed, cover, [veil] { delete veil.data(); });
    page->move(0, int(0.3 * height()));
    run->forward();
}

void RouterView::reveal(QWidget* page, QWidget* removed)
{
    if (page) {
        page->setGeometry(rect());
        page->show();
        page->raise();
    }
    if (removed)
        removed->deleteLater();
}

void RouterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* child : children())
        if (auto* page = qobject_cast<QWidget*>(child); page && !page->isWindow())
            page->setGeometry(0, page->y(), width(), height());
}

namespace {

// Holds a close of the window while the page shown asks whether it may go.
class CloseAsksThePage final : public QObject {
public:
    CloseAsksThePage(Router* router, QWidget* window) : QObject(window), m_router(router), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::Close || m_closing || !m_router
            || !m_router->asksBeforeLeaving())
            return false;
        event->ignore();
        askThenClose();
        return true;
    }

private:
    QCoro::Task<> askThenClose()
    {
        QPointer<CloseAsksThePage> self(this);
        auto asking = m_router->mayLeavePage();
        const bool leave = co_await std::move(asking);
        if (!self || !leave || !m_window)
            co_return;
        m_closing = true;
        m_window->close();
        m_closing = false;
    }

    QPointer<Router> m_router;
    QPointer<QWidget> m_window;
    bool m_closing = false;
};

}  // namespace

void askBeforeClosing(Router* router, QWidget* window)
{
    if (router && window)
        new CloseAsksThePage(router, window);
}

}  // namespace selvo::ui
