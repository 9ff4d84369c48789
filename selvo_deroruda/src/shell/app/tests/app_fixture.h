#pragma once

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/app/application.h"
#include "selvo_deroruda/src/shell/app/main_log.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/app/tests/audit_place.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace selvo::ui::testing {

void checkFocusLeft();

// The whole application against the stand-in server, started once per test
// program (the SDK root initialises once per process).
class AppFixture : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // One server for the whole program, on one port: the SDK root keeps the
        // address it was first given, so a repeat (--gtest_repeat) starts the
        // application again against the same server, its demo data read afresh.
        if (!server) {
            server = std::make_unique<selvo::testing::StandInServer>();
            server->start();
        }
        server->resetToSeed(SELVO_SEED_DIR);
        // No desktop build newer than this one: the demo data's update offer (a
        // Windows build) would open once a test's dialog closes and take its keys.
        // The application reads it from this server (below), not the build's host.
        server->put("__storage", {{"id", "deroruda/app-archive.json"},
                                  {"contentType", "application/json"},
                                  {"text", R"({"items": []})"}});
        folder = std::make_unique<QTemporaryDir>();
        // A newcomer who has chosen a language once: the screens, not the chooser.
        QFile seen(folder->filePath("preferences.json"));
        if (seen.open(QIODevice::WriteOnly))
            seen.write(R"({"has_seen_language_selection":true})");
        seen.close();
        setConsolePrinter([](const QString& line) { console().append(line); });
        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        host = std::make_unique<SelvoEngineHost>();
        *host = SelvoEngineHost{0, nullptr, window.get(), nullptr, [](void*) {
            firstFrames()++;
            window->show();
        }, [](void*, int) {}, nullptr, nullptr};
        if (beforeStart)
            beforeStart();
        application = std::make_unique<Application>(
            host.get(), Application::Options{folder->filePath("preferences.json"), QString::fromStdString(server->apiBase()),
                                 QString::fromStdString(server->origin()), serverWaitAtStart,
                                 QString::fromStdString(server->origin() + "/storage/")});
        application->start();
        const bool started = selvo::testing::waitUntil(
            [] { return application->router() && !application->router()->location().isEmpty(); }, 10000);
        ASSERT_TRUE(started) << console().join('\n').toStdString();
        selvo::testing::afterEachWait() = [] { checkFocusLeft(); };
    }
    static void TearDownTestSuite()
    {
        selvo::testing::afterEachWait() = {};
        application.reset();
        window.reset();
        // What going queued runs now: the coroutines that awaited a route or a
        // holder resume, see their owners gone and end.
        selvo::testing::deliverPosted();
        setConsolePrinter({});
    }

    static QStringList& console()
    {
        static QStringList lines;
        return lines;
    }
    static int& firstFrames()
    {
        static int count = 0;
        return count;
    }
    // Signs the demo merchant in, unless signed in already.
    static void signInAsDemo()
    {
        auto& auth = *application->scope()->holder<AuthBloc>();
        if (auth.state()->signedIn())
            return;
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return auth.state()->signedIn(); }));
    }
    // Signed in as the demo merchant, the window in the language of `code` and active.
    static void signInSpeaking(const QString& code)
    {
        signInAsDemo();
        application->scope()->holder<SettingsBloc>()->add(settings_event::SetLocale{code});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return application->scope()->language() == *i18n::localeFromCode(code); }));
        window->activateWindow();
    }
    // The merchant's choice of brightness, as the settings store it, once the window shows it.
    static void useBrightness(Brightness brightness)
    {
        RootScope* scope = application->scope();
        scope->holder<SettingsBloc>()->add(settings_event::SetTheme{
            brightness == Brightness::dark ? ThemeMode::dark : ThemeMode::light, QColor::fromRgba(kBrandColor)});
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return scope->brightness() == brightness; }));
    }
    static bool landsOn(const QString& location, int timeoutMs = 5000)
    {
        return selvo::testing::waitUntil([&] { return application->router()->location() == location; }, timeoutMs);
    }
    // The store's onboarding guide, offered over its first screen, is skipped. The
    // dashboard decides on it once it has the store found, and opens it at once:
    // no guide by then is none to skip (no wait for one that is not coming).
    static void skipOnboarding();

    // A program's own scripts and preferences for the start, set before its suite starts.
    static inline std::function<void()> beforeStart;
    // Long enough that a loaded machine's start still mounts with the SDK started.
    static inline std::chrono::milliseconds serverWaitAtStart{10000};
    static inline std::unique_ptr<selvo::testing::StandInServer> server;
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<QWidget> window;
    static inline std::unique_ptr<SelvoEngineHost> host;
    static inline std::unique_ptr<Application> application;
};

// Whether `widget` lies on a router page that is no longer the current one: a
// page replaced stays shown under the next until the fade over it ends.
inline bool onPageLeft(const QWidget* widget)
{
    const Router* router = AppFixture::application->router();
    const QWidget* current = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == current)
            return false;
        if (qobject_cast<const RouterView*>(w->parentWidget()))
            return true;
    }
    return false;
}

// The first shown widget of type T named `name` (any name when empty) in the
// application's window, none of a page left; else null.
template <typename T = QWidget>
T* visible(const QString& name = {})
{
    for (T* widget : AppFixture::window->findChildren<T*>(name))
        if (widget->isVisible() && !onPageLeft(widget))
            return widget;
    return nullptr;
}

inline void AppFixture::skipOnboarding()
{
    const QString store = application->router()->location().section(u'/', 2, 2);
    const auto& stores = *application->scope()->holder<ReraviriStoresBloc>();
    selvo::testing::waitUntil([&] {
        const auto& state = stores.state();
        return visible(QStringLiteral("storeDashboard")) && state.status == ReraviriStoresStatus::found && state.store &&
               QString::fromStdString(state.store->id) == store;
    }, 8000);
    selvo::testing::spinOnce();
    if (!window->findChild<QWidget*>(QStringLiteral("storeOnboardingView")))
        return;
    selvo::testing::waitUntil([] { return visible<QAbstractButton>(QStringLiteral("onboardingSkip")) != nullptr; }, 3000);
    if (auto* skip = visible<QAbstractButton>(QStringLiteral("onboardingSkip")); skip && skip->isEnabled())
        skip->click();
    selvo::testing::waitUntil([] { return visible(QStringLiteral("storeOnboardingView")) == nullptr; }, 4000);
}

// What is wrong with where the focus of `window` is left: on a control
// waiting to be deleted, a hidden or disabled one, or one of a page left;
// empty when it is on a shown, enabled control of the page or nowhere.
inline QString focusLeftWrong(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    if (!focus || focus == window)
        return {};
    if (deletedLater(focus))
        return QStringLiteral("on a control waiting to be deleted, %1").arg(auditPlace(focus));
    if (!focus->isVisible())
        return QStringLiteral("on a hidden control, %1").arg(auditPlace(focus));
    if (!focus->isEnabled())
        return QStringLiteral("on a disabled control, %1").arg(auditPlace(focus));
    if (AppFixture::application && AppFixture::application->router() && onPageLeft(focus))
        return QStringLiteral("on a page left, %1").arg(auditPlace(focus));
    return {};
}

// After each wait of an app test whose condition held: the focus is left
// nowhere wrong once the hand-over has had its turns (a second at most).
// Each place is told once per test.
inline void checkFocusLeft()
{
    static bool checking = false;
    QWidget* window = AppFixture::window.get();
    if (checking || !window || !window->isVisible() || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget() || focusLeftWrong(window).isEmpty())
        return;
    checking = true;
    selvo::testing::waitUntil([window] { return focusLeftWrong(window).isEmpty(); }, 1000);
    checking = false;
    const QString fault = focusLeftWrong(window);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (fault.isEmpty() || !test)
        return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    static std::set<std::pair<std::string, QString>> told;
    if (!told.emplace(name, fault).second)
        return;
    ADD_FAILURE() << "the focus is left " << fault.toStdString();
}

// Closes what is open over the page (an earlier step's, the platform's notice) without asking.
inline void dismissAllRoutes()
{
    QWidget* window = AppFixture::window.get();
    for (Route* route : window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    selvo::testing::waitUntil([window] { return window->findChildren<Route*>().isEmpty(); });
}

// Ends the application's snack bar on screen and drops the waiting ones (they
// show one at a time; the application and its bars outlive a test). False when
// the queue is still not empty after 8 s.
inline bool clearSnackBars()
{
    SnackBarQueue* bars = AppFixture::application->scope()->snackBars();
    return selvo::testing::waitUntil([&] {
        if (auto* current = bars->current(); current && !current->isExiting())
            current->startExit();
        return !bars->isShowing() && bars->size() == 0;
    }, 8000);
}

}  // namespace selvo::ui::testing
