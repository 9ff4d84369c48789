#pragma once

// What the integrations' application tests share: the signed-in application
// against the stand-in server, s1 put back around each test with the stores
// holder following it, the log lines of the run, snack bar texts and finders
// for the widgets on screen.

#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/router/router.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo/core/model/parse.h"
#include "testing/run_task.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

inline RootScope* scope() { return AppFixture::application->scope(); }
inline ReraviriStoresBloc& stores() { return *scope()->holder<ReraviriStoresBloc>(); }
inline QWidget* win() { return AppFixture::window.get(); }

inline void useLanguage(const char* code)
{
    auto* settings = scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
    spinEventLoop(100);
}

inline void signInDemo()
{
    auto& auth = *scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

inline void dismissRoutes()
{
    for (auto* route : win()->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    waitUntil([] {
        for (auto* route : win()->findChildren<Route*>())
            if (route->isVisible())
                return false;
        return true;
    });
}

// Enter on `control`, given the focus as a Tab would (a closed menu may leave
// the offscreen window inactive).
inline void pressEnterOn(QWidget* control)
{
    ASSERT_TRUE(control);
    win()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win()));
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == control; }));
    QTest::keyClick(control, Qt::Key_Return);
}

// The visible widget of that name (a rebuilt view leaves its old one behind for
// a turn), none of a page left.
template <typename T = QWidget>
T* shown(const QString& name)
{
    for (T* candidate : win()->findChildren<T*>(name))
        if (candidate->isVisible() && !onPageLeft(candidate))
            return candidate;
    return nullptr;
}

template <typename T = QWidget>
T* waitShown(const QString& name, int timeoutMs = 8000)
{
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, timeoutMs);
    return found;
}

inline void click(QWidget* widget)
{
    ASSERT_TRUE(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
}

// Goes to `location`, leaving a page that asks about its unsaved edits with Confirm.
inline bool goLeavingEdits(const QString& location)
{
    AppFixture::application->router()->go(location);
    return waitUntil([&] {
        if (auto* leave = shown<QAbstractButton>(QStringLiteral("confirmAccept")))
            leave->click();
        return AppFixture::application->router()->location() == location;
    }, 8000) && AppFixture::landsOn(location, 8000);
}

// Every text shown in a snack bar now.
inline QString snackTexts()
{
    QStringList texts;
    for (auto* bar : win()->findChildren<AnimatedSnackBar*>())
        for (auto* label : bar->findChildren<QLabel*>())
            texts << label->text();
    return texts.join('\n');
}

inline std::vector<selvo::testing::LoggedRequest> puts(const std::string& store = "s1")
{
    return AppFixture::server->requests("PUT", "/stores/" + store);
}

inline std::vector<std::string> keysOf(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The log lines written while a test runs.
inline QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

// The present moment as the platform stamps a write.
inline std::string stampNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// `store` on the server, signed in, and the holder following it: current and
// `matches(current, expected)`. A reload that an earlier test started can land
// after this one's and make another store current again: ask again until it holds.
// Each refresh asked here has landed before it returns (the hub's echo of the put
// can match first), so none answered from the store as it was lands in the test.
inline void putStoreAndFollow(const ordered_json& store,
                              const std::function<bool(const Store& current, const Store& expected)>& matches)
{
    // Stamped by the stand-in as the platform stamps a write: an earlier
    // write's answer landing late is older than this copy, and the holder keeps this one.
    const ordered_json stored = AppFixture::server->put("stores", store);
    signInDemo();
    const Store expected = modelFromJson<Store>(Json(stored));
    const QString id = QString::fromStdString(expected.id);
    // Refreshes asked here and not landed yet.
    const auto pending = std::make_shared<int>(0);
    const auto follow = [](QCoro::Task<> refreshing, std::shared_ptr<int> pending) -> QCoro::Task<> {
        co_await std::move(refreshing);
        --*pending;
    };
    bool settled = false;
    for (int attempt = 0; attempt < 4 && !settled; ++attempt) {
        stores().add(reraviri_stores_event::Find{id});
        ++*pending;
        auto following = follow(stores().run(reraviri_stores_event::Refresh{id}), pending);
        settled = waitUntil([&] {
            const auto& current = stores().state().store;
            return *pending == 0 && current && current->id == expected.id && matches(*current, expected);
        }, 8000);
    }
    const auto& current = stores().state().store;
    const auto configsOf = [](const Store& store) { return store.configs ? store.configs->toJson().dump() : "none"; };
    ASSERT_TRUE(settled) << "refreshes not landed: " << *pending << "; current store: "
                         << (current ? current->id : "none") << "\nintegrations: "
                         << (current ? current->integrations.toJson().dump() : "") << "\nexpected:     "
                         << expected.integrations.toJson().dump() << "\nconfigs: "
                         << (current ? configsOf(*current) : "") << "\nexpected: " << configsOf(expected);
}

// Waits until the stores holder has emitted nothing for `quietMs`: the hub's
// echoes of the puts a set-up made can land after the refresh it awaited, and
// each new state rebuilds what follows the holder.
inline bool waitForQuietStores(int quietMs = 1000, int timeoutMs = 15000)
{
    QElapsedTimer still;
    still.start();
    const QMetaObject::Connection changes =
        QObject::connect(&stores(), &ReraviriStoresBloc::stateChanged, [&still] { still.restart(); });
    const bool quiet = waitUntil([&] { return still.elapsed() >= qint64(quietMs) * selvo::testing::waitScale(); }, timeoutMs);
    QObject::disconnect(changes);
    return quiet;
}

inline bool sameIntegrations(const Store& current, const Store& expected)
{
    return current.integrations == expected.integrations;
}

// s1 as it was when the suite started, put back before and after each test
// (by `restoreStore`), no scripted answer of an earlier test left, and the log
// recorded.
class IntegrationAppBase : public AppFixture {
protected:
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        previousHandler() = qInstallMessageHandler(&IntegrationAppBase::record);
        original() = *server->find("stores", "s1");
    }
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(previousHandler());
        AppFixture::TearDownTestSuite();
    }
    static ordered_json& original()
    {
        static ordered_json store;
        return store;
    }

    void SetUp() override
    {
        useLanguage("en");
        win()->resize(1280, 860);
        server->clearScripts();
        restoreStore();
        server->clearLog();
        logLines().clear();
    }
    void TearDown() override
    {
        dismissRoutes();
        clearSnackBars();
        restoreStore();
    }
    virtual void restoreStore() = 0;

private:
    static QtMessageHandler& previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        logLines() << message;
        if (previousHandler())
            previousHandler()(type, context, message);
    }
};

}  // namespace selvo::ui::testing
