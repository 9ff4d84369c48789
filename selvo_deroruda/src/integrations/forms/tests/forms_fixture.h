#pragma once

// The application against the stand-in server for the store-service forms:
// s1's integrations set per test, widgets found when shown, the snack bar
// texts and the log lines of the run.

#include "selvo_deroruda/src/app/root_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/settings/settings_bloc.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/widgets/animated_snack_bar.h"
#include "selvo_deroruda/widgets/snack_bar.h"
#include "selvo/core/model/parse.h"
#include "testing/run_task.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

inline RootScope* scope()
{
    return AppFixture::application->scope();
}

inline ReraviriStoresBloc& stores()
{
    return *scope()->holder<ReraviriStoresBloc>();
}

inline QWidget* win()
{
    return AppFixture::window.get();
}

template <typename T = QWidget>
T* shown(const QString& name)
{
    for (T* candidate : win()->findChildren<T*>(name))
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

template <typename T = QWidget>
T* waitShown(const QString& name)
{
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, 8000);
    return found;
}

inline void click(QWidget* widget)
{
    ASSERT_TRUE(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
}

// Every visible label's text in the window (snack bars included).
inline bool windowShows(const QString& text)
{
    for (auto* label : win()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(text))
            return true;
    return false;
}

inline std::vector<selvo::testing::LoggedRequest> puts()
{
    return AppFixture::server->requests("PUT", "/stores/s1");
}

// The integrations member of the last PUT.
inline ordered_json lastPut(const char* member)
{
    const auto list = puts();
    if (list.empty())
        return nullptr;
    return list.back().json()["integrations"][member];
}

inline QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

class FormsApp : public AppFixture {
protected:
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            logLines() << message;
            if (previous())
                previous()(type, context, message);
        });
        original() = *server->find("stores", "s1");
    }
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(previous());
        AppFixture::TearDownTestSuite();
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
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
        setIntegrations(original()["integrations"]);
        server->clearLog();
        logLines().clear();
    }
    void TearDown() override
    {
        dismissRoutes();
        SnackBarQueue* bars = scope()->snackBars();
        waitUntil([&] {
            if (auto* current = bars->current(); current && !current->isExiting())
                current->startExit();
            return !bars->isShowing() && bars->size() == 0;
        }, 8000);
        setIntegrations(original()["integrations"]);
    }

    static void useLanguage(const char* code)
    {
        auto* settings = scope()->holder<SettingsBloc>();
        settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
        ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
        spinEventLoop(100);
    }

    static void dismissRoutes()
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

    // s1 on the server holding these integrations (and members), the holder following it.
    static void setIntegrations(const ordered_json& integrations, std::optional<ordered_json> members = std::nullopt)
    {
        ordered_json store = *server->find("stores", "s1");
        store["integrations"] = integrations;
        store["members"] = members.value_or(original()["members"]);
        server->put("stores", store);
        auto& auth = *scope()->holder<AuthBloc>();
        if (!auth.state()->signedIn()) {
            auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
            ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
        }
        stores().add(reraviri_stores_event::Find{QStringLiteral("s1")});
        stores().add(reraviri_stores_event::Refresh{QStringLiteral("s1")});
        const Store expected = modelFromJson<Store>(Json(store));
        ASSERT_TRUE(waitUntil([&] {
            const auto& current = stores().state().store;
            return current && current->id == "s1" && current->integrations == expected.integrations &&
                   current->members == expected.members;
        }, 8000));
    }

    static const Store& current() { return *stores().state().store; }
};

}  // namespace selvo::ui::testing
