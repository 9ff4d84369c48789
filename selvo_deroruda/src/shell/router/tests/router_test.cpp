#include "selvo_deroruda/src/shell/router/router.h"

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/router/guards.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>

#include <coroutine>

namespace selvo::ui {
namespace {

QWidget* labelled(const QString& name)
{
    auto* label = new QLabel(name);
    label->setObjectName(name);
    return label;
}

class TestFrame final : public RouterFrame {
    Q_OBJECT
public:
    explicit TestFrame(QString key) : key(std::move(key)) { setObjectName(QStringLiteral("frame-") + this->key); }
    void showPage(QWidget* page, const RouterState&, bool keepPrevious) override
    {
        if (keepPrevious && m_page)
            m_page->hide();
        else if (m_page != page)
            delete m_page;
        m_page = page;
        page->setParent(this);
        page->show();
        ++pages;
    }
    QString key;
    int pages = 0;

private:
    QPointer<QWidget> m_page;
};

Redirect syncRedirect(std::function<std::optional<QString>(const RouterState&)> fn)
{
    return [fn = std::move(fn)](const RouterState& state) -> QCoro::Task<std::optional<QString>> { co_return fn(state); };
}

class RouterTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        open(800, 600);
        framesBuilt = 0;
    }

    std::unique_ptr<Router> makeRouter(std::vector<RouteDef> extra = {})
    {
        std::vector<RouteDef> routes;
        routes.push_back({.path = "/", .redirect = syncRedirect([](const RouterState&) { return QStringLiteral("/stores"); })});
        routes.push_back({.path = "/auth", .build = [](const RouterState& s, QWidget*) {
                              return labelled(QStringLiteral("auth-") + s.query(QStringLiteral("form")).value_or(QString()));
                          }});
        RouteDef storeRoute{.path = ":storeId",
                            .build = [](const RouterState& s, QWidget*) { return labelled(QStringLiteral("overview-") + s.param("storeId")); },
                            .routes = {{.path = "orders", .build = [](const RouterState&, QWidget*) { return labelled("orders"); }},
                                       {.path = "products", .build = [](const RouterState&, QWidget*) { return labelled("products"); },
                                        .group = "store_routes"},
                                       {.path = "orders/create", .build = [](const RouterState&, QWidget*) { return labelled("create"); },
                                        .anewWhenShown = true}}};
        RouteDef frame{.redirect = syncRedirect(storeFrameRedirect),
                       .frame = [this](const RouterState& s, QWidget*) {
                           ++framesBuilt;
                           return new TestFrame(s.param("storeId"));
                       },
                       .frameKey = [](const RouterState& s) { return s.param("storeId"); },
                       .routes = {storeRoute}};
        routes.push_back({.path = "/stores", .build = [](const RouterState&, QWidget*) { return labelled("home"); }, .routes = {frame}});
        for (auto& route : extra)
            routes.push_back(std::move(route));
        auto router = std::make_unique<Router>(Router::Options{.routes = std::move(routes),
                                                               .topLevelRedirect = authCodeRedirectForUri});
        router->setClock(&clock);
        router->setPrinter([this](const QString& line) { printed.push_back(line); });
        auto* view = router->createView(window.get());
        view->setGeometry(window->rect());
        view->show();
        return router;
    }

    QString screenName(const Router& router) const
    {
        return router.currentScreen() ? router.currentScreen()->objectName() : QStringLiteral("<none>");
    }

    int framesBuilt = 0;
    std::vector<QString> printed;
};

TEST_F(RouterTest, MatchesNestedRoutesAndKeepsTheFrameOfOneStore)
{
    auto router = makeRouter();
    router->go("/");
    settle();
    EXPECT_EQ(router->location(), "/stores");
    EXPECT_EQ(screenName(*router), "home");

    router->go("/stores/s1/orders");
    advance(400);
    EXPECT_EQ(screenName(*router), "orders");
    ASSERT_NE(router->currentFrame(), nullptr);
    EXPECT_EQ(router->currentFrame()->objectName(), "frame-s1");
    EXPECT_EQ(router->currentState()->fullPath, "/stores/:storeId/orders");

    router->go("/stores/s1");
    settle();
    EXPECT_EQ(screenName(*router), "overview-s1");
    EXPECT_EQ(framesBuilt, 1);

    router->go("/stores/s2/orders");
    advance(400);
    EXPECT_EQ(router->currentFrame()->objectName(), "frame-s2");
    EXPECT_EQ(framesBuilt, 2);
    EXPECT_EQ(window->findChildren<TestFrame*>().size(), 1);  // the old frame is gone

    router->go("/auth?form=signup");
    advance(400);
    EXPECT_EQ(screenName(*router), "auth-signup");
    EXPECT_EQ(router->currentFrame(), nullptr);
}

// The screen below a push stays as it was, what was typed in it too, also
// when both stand in one frame (an order being made, a product opened from it).
TEST_F(RouterTest, PushAndPopComeBackToTheScreenBelow)
{
    struct Case {
        const char* below;
        const char* pushed;
    };
    for (const Case& c : {Case{"/stores", "/auth?form=signin"}, Case{"/stores/s1/orders/create", "/stores/s1/products"},
                          Case{"/stores/s1/orders", "/auth?form=signin"}}) {
        SCOPED_TRACE(std::string(c.below) + " under " + c.pushed);
        auto router = makeRouter();
        router->go(QString::fromLatin1(c.below));
        advance(400);
        QPointer<QWidget> below = router->currentScreen();
        ASSERT_TRUE(below);
        auto* typed = new QLineEdit(below);
        typed->setText(QStringLiteral("Amina"));
        router->push(QString::fromLatin1(c.pushed));
        advance(400);
        EXPECT_TRUE(router->canPop());
        EXPECT_TRUE(below && !below->isVisible());
        router->pop();
        advance(400);
        EXPECT_EQ(router->location(), c.below);
        ASSERT_EQ(router->currentScreen(), below.data());
        EXPECT_TRUE(below->isVisible());
        EXPECT_EQ(typed->text(), "Amina");
        EXPECT_FALSE(router->canPop());

        // A go ends the pages kept under pushes.
        router->push(QString::fromLatin1(c.pushed));
        advance(400);
        router->go("/stores/s1");
        advance(400);
        settle();
        EXPECT_FALSE(below);
    }
}

// The page left stays shown under the picture of it that fades out: its
// control keeps no focus meanwhile, where the next key would press it.
TEST_F(RouterTest, APageLeftKeepsNoFocusWhileTheNextFadesIn)
{
    auto router = makeRouter();
    router->go("/stores/s1/orders");
    advance(400);
    QPointer<QWidget> left = router->currentScreen();
    ASSERT_TRUE(left);
    auto* button = new QPushButton(QStringLiteral("Top up"), left);
    button->show();
    window->activateWindow();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    router->go("/auth?form=signin");
    advance(100);
    ASSERT_TRUE(left && left->isVisible()) << "the page left went before its fade";
    QWidget* focus = window->focusWidget();
    EXPECT_FALSE(focus && left->isAncestorOf(focus)) << focus->objectName().toStdString();
    advance(400);
    EXPECT_FALSE(left);
}

// A leave check answered by the test: each question waits on its own completion.
struct LeaveAnswers {
    std::vector<QString> asked;
    std::vector<std::shared_ptr<RouteCompletion>> pending;

    Router::LeaveCheck check()
    {
        return [this](QString target) -> QCoro::Task<bool> {
            asked.push_back(target);
            auto answer = std::make_shared<RouteCompletion>();
            pending.push_back(answer);
            const std::optional<bool> value = co_await RouteResult<bool>(answer);
            co_return value.value_or(false);
        };
    }
    void answer(bool leave) { pending.back()->complete(std::any(leave)); }
};

// A form in a dialog stands for the page the dialog closes with: every way out
// of that page asks it, a push too (the dialog would close); one in a dialog
// over the shell only when everything goes.
TEST_F(RouterTest, AFormInADialogIsAskedByTheWaysOutThatWouldCloseIt)
{
    for (const bool overShell : {false, true}) {
        SCOPED_TRACE(overShell ? "dialog over the shell" : "dialog over the page");
        TearDown();
        SetUp();
        auto router = makeRouter();
        scope->addHolder<Navigation>(router.get());
        router->go("/stores/s1/orders");
        advance(400);
        auto* opener = new QPushButton(QStringLiteral("Open"), overShell ? window.get() : router->currentScreen());
        opener->show();
        opener->raise();
        opener->setFocus(Qt::TabFocusReason);
        settle();
        auto* form = new QLineEdit;
        QPointer<Route> dialog = new DialogRoute({}, form);
        dialog->open(OverlayHost::rootOf(opener));
        advance(200);
        LeaveAnswers answers;
        router->setLeaveCheck(form, answers.check(), Navigation::LeaveAsk::whenDropped);

        router->push("/stores/s1/products");
        settle();
        if (overShell) {
            EXPECT_TRUE(answers.asked.empty());
            router->pop();
            advance(400);
        } else {
            ASSERT_EQ(answers.asked, std::vector<QString>{"/stores/s1/products"});
            answers.answer(false);
            settle();
            EXPECT_EQ(router->location(), "/stores/s1/orders");
            EXPECT_TRUE(dialog && !dialog->isCompleted());
        }
        const std::size_t before = answers.asked.size();
        bool mayLeave = true;
        auto leaving = [&]() -> QCoro::Task<> { mayLeave = co_await router->mayLeavePage(); };
        leaving();
        settle();
        ASSERT_EQ(answers.asked.size(), before + 1) << "the window's close or a sign-out asks";
        answers.answer(false);
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return !mayLeave; }));
        dialog->dismiss();  // closed by its save: asks no more
        router->go("/stores");
        settle();
        EXPECT_EQ(answers.asked.size(), before + 1);
        EXPECT_EQ(router->location(), "/stores");
    }
}

TEST_F(RouterTest, ALeaveCheckAsksOnceAndGoesOnOnlyWhenAllowed)
{
    auto router = makeRouter();
    router->go("/stores/s1/orders");
    advance(400);
    LeaveAnswers answers;
    router->setLeaveCheck(router->currentScreen(), answers.check());

    router->go("/stores/s1/products");
    settle();
    router->go("/stores");  // asked while the first question is open: dropped
    router->pop();
    settle();
    ASSERT_EQ(answers.asked, std::vector<QString>{"/stores/s1/products"});
    EXPECT_TRUE(router->isAskingToLeave());
    answers.answer(false);
    settle();
    EXPECT_EQ(router->location(), "/stores/s1/orders");
    EXPECT_EQ(screenName(*router), "orders");

    router->go("/stores/s1/orders");  // the same location: nothing to ask
    router->refresh();                // guards run again without asking
    settle();
    EXPECT_EQ(answers.asked.size(), 1u);

    router->push("/auth?form=signin");
    settle();
    answers.answer(true);
    advance(400);
    EXPECT_EQ(router->location(), "/auth?form=signin");
    router->pop();  // the screen with the check is below now: back without asking
    settle();
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(router->location(), "/stores/s1/orders");

    router->setLeaveCheck(router->currentScreen(), {});  // removed
    router->go("/stores");
    settle();
    EXPECT_EQ(router->location(), "/stores");
}

// A page whose check asks only when the page goes: a push over it keeps it,
// a go from the page pushed over it drops it, and so do the window's close
// and the end of the session.
TEST_F(RouterTest, ACheckAskedWhenItsPageGoesIsAskedByEveryWayThatDropsIt)
{
    auto router = makeRouter();
    router->go("/stores/s1/orders");
    advance(400);
    QPointer<QWidget> orders = router->currentScreen();
    LeaveAnswers answers;
    router->setLeaveCheck(orders, answers.check(), Navigation::LeaveAsk::whenDropped);

    router->push("/stores/s1/products");
    advance(400);
    EXPECT_TRUE(answers.asked.empty()) << "a push keeps the page under it";
    ASSERT_EQ(router->location(), "/stores/s1/products");

    router->go("/stores");
    settle();
    ASSERT_EQ(answers.asked, std::vector<QString>{"/stores"});
    answers.answer(false);
    settle();
    EXPECT_EQ(router->location(), "/stores/s1/products");
    EXPECT_TRUE(orders);

    router->pop();  // only the page pushed over it goes
    advance(400);
    EXPECT_EQ(answers.asked.size(), 1u);
    ASSERT_EQ(router->location(), "/stores/s1/orders");

    // The window's close waits for the answer and goes on with a yes.
    askBeforeClosing(router.get(), window.get());
    window->close();
    settle();
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked.back(), QString());
    EXPECT_TRUE(window->isVisible()) << "closed before the answer";
    answers.answer(false);
    settle();
    EXPECT_TRUE(window->isVisible());
    window->close();
    settle();
    ASSERT_EQ(answers.asked.size(), 3u);
    answers.answer(true);
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return !window->isVisible(); }));

    // What leaves with no location after it (a sign-out) asks too.
    bool mayLeave = false;
    auto leaving = [&]() -> QCoro::Task<> { mayLeave = co_await router->mayLeavePage(); };
    auto asking = leaving();
    settle();
    ASSERT_EQ(answers.asked.size(), 4u);
    answers.answer(true);
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return mayLeave; }));

    // A route that starts anew drops its page even at the location shown.
    router->go("/stores/s1/orders/create");
    settle();
    ASSERT_EQ(answers.asked.size(), 5u);  // the orders page goes
    answers.answer(true);
    advance(400);
    ASSERT_EQ(screenName(*router), "create");
    QPointer<QWidget> create = router->currentScreen();
    router->setLeaveCheck(create, answers.check(), Navigation::LeaveAsk::whenDropped);
    router->go("/stores/s1/orders/create");
    settle();
    ASSERT_EQ(answers.asked.size(), 6u);
    answers.answer(false);
    settle();
    EXPECT_EQ(router->currentScreen(), create.data());
}

TEST_F(RouterTest, AuthCodeRedirectAndUnknownLocations)
{
    auto router = makeRouter();
    QStringList failures;
    QObject::connect(router.get(), &Router::navigationFailed, [&](const QString& location, const QString&) { failures << location; });
    router->go("/stores?auth_code=abc&tab=2");
    settle();
    // No /auth/code route in this table: the error names the location without the code.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures[0].contains("abc"));
    EXPECT_NE(window->findChild<QWidget*>("routerErrorPage"), nullptr);

    router->go("/nowhere");
    settle();
    EXPECT_EQ(failures.size(), 2);
}

TEST_F(RouterTest, StopsAfterFiveRedirectsInARow)
{
    std::vector<RouteDef> chain;
    for (int i = 0; i < 7; ++i)
        chain.push_back({.path = QStringLiteral("/r%1").arg(i), .build = [i](const RouterState&, QWidget*) { return labelled(QStringLiteral("r%1").arg(i)); },
                         .redirect = syncRedirect([i](const RouterState&) -> std::optional<QString> {
                             if (i == 6)
                                 return std::nullopt;
                             return QStringLiteral("/r%1").arg(i + 1);
                         })});
    auto router = makeRouter(std::move(chain));
    router->go("/r1");  // five redirects: r2 … r6
    settle();
    EXPECT_EQ(screenName(*router), "r6");
    router->go("/r0");  // six
    settle();
    EXPECT_EQ(screenName(*router), "routerErrorPage");
    EXPECT_EQ(window->findChild<QLabel*>("routerErrorMessage")->text(),
              QStringLiteral("This page could not be opened: it keeps sending to another page."));
}

// The error page says why in the merchant's language, and again in the next
// one: never the router's own English or a program's exception text.
TEST_F(RouterTest, TheErrorPageSaysWhyInTheMerchantsLanguage)
{
    const struct {
        const char* location;
        Language language;
        QString shown;
    } cases[] = {
        {"/nowhere", Language::fr, QStringLiteral("Aucune page ne se trouve à l'adresse /nowhere.")},
        {"/nowhere", Language::ar, QStringLiteral("لا توجد صفحة في العنوان /nowhere.")},
        {"/loop", Language::ar, QStringLiteral("تعذّر فتح هذه الصفحة: فهي تحيل باستمرار إلى صفحة أخرى.")},
        {"/broken", Language::fr, QStringLiteral("Une erreur s'est produite, veuillez réessayer.")},
        {"/broken", Language::en, QStringLiteral("Something went wrong, please try again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        open(800, 600, c.language);
        std::vector<RouteDef> extra;
        extra.push_back({.path = "/loop", .redirect = syncRedirect([](const RouterState&) { return QStringLiteral("/loop"); })});
        extra.push_back({.path = "/broken", .build = [](const RouterState&, QWidget*) -> QWidget* {
                             throw std::runtime_error("widget factory failed");
                         }});
        auto router = makeRouter(std::move(extra));
        router->go(QString::fromLatin1(c.location));
        settle();
        ASSERT_EQ(screenName(*router), "routerErrorPage");
        auto* message = window->findChild<QLabel*>("routerErrorMessage");
        EXPECT_EQ(message->text(), c.shown);
        if (c.language != Language::en) {
            selvo::testing::runTask(scope->setLanguage(Language::en));
            settle();
            EXPECT_FALSE(message->text().isEmpty());
            EXPECT_NE(message->text(), c.shown);  // read again in English
            EXPECT_FALSE(message->text().contains(QStringLiteral("failed")));
        }
    }
}

TEST_F(RouterTest, RetriesAScreenGroupUnderOneOverlay)
{
    auto router = makeRouter();
    int calls = 0;
    router->groups().setLoader("store_routes", [&calls]() -> QCoro::Task<> {
        if (++calls <= 2)
            throw ScreenGroupLoadError("chunk missing");
        co_return;
    });
    router->go("/stores/s1/products");
    settle();
    auto overlays = [this] { return window->findChildren<QWidget*>("deferredLoadingOverlay").size(); };
    EXPECT_EQ(overlays(), 1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "[router] ScreenGroupLoadError (attempt 1/3), retrying in 800ms: chunk missing");
    advance(800);
    EXPECT_EQ(printed.size(), 2u);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(screenName(*router), "<none>");
    advance(800);
    advance(400);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(screenName(*router), "products");
    EXPECT_EQ(overlays(), 0);
    // Loaded once, ready for good.
    router->go("/stores/s1/products?again=1");
    settle();
    EXPECT_EQ(calls, 3);
}

TEST_F(RouterTest, AGroupThatKeepsFailingOrFailsOtherwiseEndsOnTheErrorPage)
{
    auto router = makeRouter();
    router->groups().setLoader("store_routes", []() -> QCoro::Task<> {
        throw std::runtime_error("broken build");
        co_return;
    });
    router->go("/stores/s1/products");
    settle();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(screenName(*router), "routerErrorPage");

    router->groups().setLoader("store_routes", []() -> QCoro::Task<> {
        throw ScreenGroupLoadError("gone");
        co_return;
    });
    router->go("/stores/s1/products");
    for (int i = 0; i < 3; ++i)
        advance(800);
    EXPECT_EQ(printed.size(), 2u);
    EXPECT_EQ(screenName(*router), "routerErrorPage");
    EXPECT_EQ(window->findChildren<QWidget*>("deferredLoadingOverlay").size(), 0);
}

// The router goes while a group loads (the window closed): the load's end
// writes nothing into it (the sanitized build sees a write into freed memory).
TEST_F(RouterTest, ARouterThatGoesWhileAGroupLoadsIsLeftAloneWhenTheLoadEnds)
{
    struct Gate {
        std::coroutine_handle<>* slot;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { *slot = handle; }
        void await_resume() const noexcept {}
    };
    std::coroutine_handle<> waiting;
    auto router = makeRouter();
    router->groups().setLoader("store_routes", [&waiting]() -> QCoro::Task<> { co_await Gate{&waiting}; });
    router->go("/stores/s1/products");
    settle();
    ASSERT_TRUE(waiting);
    router.reset();
    std::exchange(waiting, nullptr).resume();
    settle();
    EXPECT_TRUE(window->findChildren<QWidget*>("deferredLoadingOverlay").isEmpty());
}

TEST_F(RouterTest, ANewerNavigationWinsOverOneStillLoading)
{
    auto router = makeRouter();
    int calls = 0;
    router->groups().setLoader("store_routes", [&calls]() -> QCoro::Task<> {
        if (++calls == 1)
            throw ScreenGroupLoadError("slow");
        co_return;
    });
    router->go("/stores/s1/products");
    settle();
    router->go("/stores/s1/orders");
    advance(400);
    EXPECT_EQ(screenName(*router), "orders");
    advance(800);
    advance(400);
    EXPECT_EQ(screenName(*router), "orders");
}

// Going to the location shown keeps its screen and what was typed in it,
// unless its route starts anew (a create form); a refresh keeps either.
TEST_F(RouterTest, AGoToTheLocationShownKeepsItsScreenUnlessItsRouteStartsAnew)
{
    const struct {
        const char* location;
        bool anew;
    } cases[] = {{"/stores/s1/orders", false}, {"/stores/s1/orders/create", true}};
    auto router = makeRouter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        router->go(c.location);
        advance(400);
        QPointer<QWidget> first = router->currentScreen();
        ASSERT_NE(first, nullptr);
        router->refresh();
        advance(400);
        EXPECT_EQ(router->currentScreen(), first.data());
        for (int again = 0; again < 2; ++again) {
            router->go(c.location);
            advance(400);
            EXPECT_EQ(router->location(), c.location);
            EXPECT_EQ(router->currentScreen() != first.data(), c.anew);
            EXPECT_EQ(first.isNull(), c.anew);  // the screen it replaced is gone
            first = router->currentScreen();
        }
        EXPECT_EQ(window->findChildren<TestFrame*>().size(), 1);
        EXPECT_FALSE(router->canPop());
    }
}

TEST_F(RouterTest, RefreshKeepsTheScreenWhenTheGuardsAgree)
{
    bool signedIn = true;
    std::vector<RouteDef> extra;
    extra.push_back({.path = "/profile", .build = [](const RouterState&, QWidget*) { return labelled("profile"); },
                     .redirect = syncRedirect([&signedIn](const RouterState& s) -> std::optional<QString> {
                         if (signedIn)
                             return std::nullopt;
                         return signInLocation(s.location());
                     })});
    auto router = makeRouter(std::move(extra));
    router->go("/profile");
    settle();
    QPointer<QWidget> profile = router->currentScreen();
    router->refresh();
    settle();
    EXPECT_EQ(router->currentScreen(), profile.data());
    signedIn = false;
    router->refresh();
    advance(400);
    EXPECT_EQ(router->location(), "/auth?form=signin&redirect=%2Fprofile");
    EXPECT_EQ(screenName(*router), "auth-signin");
}

}  // namespace
}  // namespace selvo::ui

#include "router_test.moc"
