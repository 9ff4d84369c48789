#pragma once

// The running application against the stand-in server for the integrations'
// full-page screens: s1 signed in and current, its integrations set per test,
// the log lines kept, and finders for the widgets on screen.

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
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

class ScreenAppFixture : public AppFixture {
public:
    static RootScope* scope() { return application->scope(); }
    static ReraviriStoresBloc& stores() { return *scope()->holder<ReraviriStoresBloc>(); }
    static QWidget* win() { return window.get(); }

    static void useLanguage(const char* code)
    {
        auto* settings = scope()->holder<SettingsBloc>();
        settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
        ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
        spinEventLoop(100);
    }

    static void signInDemo()
    {
        auto& auth = *scope()->holder<AuthBloc>();
        if (auth.state()->signedIn())
            return;
        auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
        ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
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

    // The visible widget of that name (a rebuilt view leaves its old one behind for a turn).
    template <typename T = QWidget>
    static T* shown(const QString& name)
    {
        for (T* candidate : win()->findChildren<T*>(name))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    template <typename T = QWidget>
    static T* waitShown(const QString& name, int timeoutMs = 8000)
    {
        T* found = nullptr;
        waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, timeoutMs);
        return found;
    }
    // Every visible label's text under `root` (the window when none), joined by line breaks.
    static QString textsOf(QWidget* root = nullptr)
    {
        QStringList texts;
        for (auto* label : (root ? root : win())->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        return texts.join('\n');
    }
    static QString snackTexts()
    {
        QStringList texts;
        for (auto* bar : win()->findChildren<AnimatedSnackBar*>())
            for (auto* label : bar->findChildren<QLabel*>())
                texts << label->text();
        return texts.join('\n');
    }
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
            return;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }

    // Ends the snack bar on screen and drops the waiting ones.
    static void clearSnackBars()
    {
        SnackBarQueue* bars = scope()->snackBars();
        waitUntil([&] {
            if (auto* current = bars->current(); current && !current->isExiting())
                current->startExit();
            return !bars->isShowing() && bars->size() == 0;
        }, 8000);
    }

    static std::vector<selvo::testing::LoggedRequest> puts(const std::string& store = "s1")
    {
        return server->requests("PUT", "/stores/" + store);
    }

    // The log lines written while a test runs.
    static QStringList& logLines()
    {
        static QStringList lines;
        return lines;
    }

    // A store on the server holding these integrations, found again by the holder.
    static void setIntegrations(const ordered_json& integrations, const std::string& id = "s1")
    {
        ordered_json store = *server->find("stores", id);
        store["integrations"] = integrations;
        server->put("stores", store);
        signInDemo();
        const Store expected = modelFromJson<Store>(Json(store));
        // A reload that an earlier test started can land after this one's and
        // make another store current again: ask again until this one holds.
        bool settled = false;
        for (int attempt = 0; attempt < 4 && !settled; ++attempt) {
            stores().add(reraviri_stores_event::Find{QString::fromStdString(id)});
            stores().add(reraviri_stores_event::Refresh{QString::fromStdString(id)});
            settled = waitUntil([&] {
                return stores().state().store && stores().state().store->id == id &&
                       stores().state().store->integrations == expected.integrations;
            }, 4000);
        }
        ASSERT_TRUE(settled);
    }

    // A teammate's change of the store on the server, sent on its channel.
    static void teammateChanges(const std::string& member, const ordered_json& value, const std::string& id = "s1")
    {
        ordered_json store = *server->find("stores", id);
        store["integrations"][member] = value;
        server->put("stores", store);
        server->broadcast("stores/" + id, {{"event", "updated"}, {"data", store}});
    }

    static bool go(const QString& location)
    {
        application->router()->go(location);
        return landsOn(location, 8000);
    }

protected:
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        previous() = qInstallMessageHandler(&ScreenAppFixture::record);
        original() = *server->find("stores", "s1");
    }
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(previous());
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
        setIntegrations(original()["integrations"]);
        server->clearLog();
        logLines().clear();
    }
    void TearDown() override
    {
        dismissRoutes();
        clearSnackBars();
        setIntegrations(original()["integrations"]);
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        logLines() << message;
        if (previous())
            previous()(type, context, message);
    }
};

}  // namespace selvo::ui::testing
