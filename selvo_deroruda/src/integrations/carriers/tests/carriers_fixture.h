#pragma once

// The application fixture of the carrier tests: s1 reset before each test, the
// hub opened on demand, the helpers that find, press and read its widgets.
#include "selvo_deroruda/src/app/root_view.h"
#include "selvo_deroruda/src/app/tests/app_fixture.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/settings/settings_bloc.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/widgets/animated_snack_bar.h"
#include "selvo_deroruda/widgets/form_dialog.h"
#include "selvo_deroruda/widgets/integrations/integration_card.h"
#include "selvo_deroruda/widgets/selvo_card.h"
#include "selvo_deroruda/widgets/snack_bar.h"
#include "selvo/core/model/parse.h"
#include "testing/raw_http_host.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace selvo::ui::testing::carriers {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::RawHttpHost;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;
namespace ev = reraviri_stores_event;
namespace ig = integrations;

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

template <typename T = QWidget>
inline T* shown(const QString& name)
{
    for (T* candidate : win()->findChildren<T*>(name))
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

template <typename T = QWidget>
inline T* waitShown(const QString& name)
{
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(name)) != nullptr; }, 8000);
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

inline void type(const QString& field, const QString& text)
{
    auto* line = shown<QLineEdit>(field);
    ASSERT_TRUE(line) << field.toStdString();
    line->setText(text);
}

inline QString fieldMessage(const QString& field)
{
    auto* label = shown<QLabel>(field + QStringLiteral("Message"));
    return label ? label->text() : QString();
}

inline std::vector<selvo::testing::LoggedRequest> puts()
{
    return AppFixture::server->requests("PUT", "/stores/s1");
}

inline std::vector<std::string> keysOf(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

inline QString snackTexts()
{
    QStringList texts;
    for (auto* bar : win()->findChildren<AnimatedSnackBar*>())
        for (auto* label : bar->findChildren<QLabel*>())
            texts << label->text();
    return texts.join('\n');
}

// Waits for a snack bar holding `text`; bars before it are sent off, since
// they show one at a time.
inline bool snackShows(const QString& text)
{
    SnackBarQueue* bars = AppFixture::application->scope()->snackBars();
    return waitUntil([&] {
        if (snackTexts().contains(text))
            return true;
        if (auto* current = bars->current(); current && !current->isExiting())
            current->startExit();
        return false;
    }, 8000);
}

inline QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

inline QtMessageHandler previousHandler = nullptr;
inline void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logLines() << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

class CarriersApp : public AppFixture {
protected:
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        previousHandler = qInstallMessageHandler(recordMessage);
        original() = *server->find("stores", "s1");
        ig::ratesCopyToday() = [] { return QDate(2026, 3, 7); };
    }
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(previousHandler);
        ig::ratesCopyNoestBaseUrl().clear();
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
        setStore(original());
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
        setStore(original());
    }

    // s1 on the server as given, and the holder following it.
    static void setStore(const ordered_json& store)
    {
        server->put("stores", store);
        auto& auth = *scope()->holder<AuthBloc>();
        if (!auth.state()->signedIn()) {
            auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
            ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
        }
        stores().add(ev::Find{QStringLiteral("s1")});
        stores().add(ev::Refresh{QStringLiteral("s1")});
        const Store expected = modelFromJson<Store>(Json(store));
        ASSERT_TRUE(waitUntil([&] {
            const auto& current = stores().state().store;
            return current && current->id == "s1" && current->integrations == expected.integrations &&
                   current->configs == expected.configs;
        }, 8000));
    }
    static void setIntegrations(const ordered_json& integrations)
    {
        ordered_json store = original();
        store["integrations"] = integrations;
        setStore(store);
    }
    static ordered_json member(const char* key) { return original()["integrations"][key]; }

    void openHub()
    {
        if (application->router()->location() != QStringLiteral("/stores/s1/integrations")) {
            application->router()->go(QStringLiteral("/stores/s1/integrations"));
            EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
        }
        waitShown(QStringLiteral("integrationsView"));
        spinEventLoop(150);
        dismissRoutes();
    }

    // Presses a card's primary button, or one of its trailing buttons.
    void pressOnCard(const QString& card, const QString& button = {})
    {
        openHub();
        QWidget* frame = waitShown(card + QStringLiteral("Card"));
        ASSERT_TRUE(frame);
        if (button.isEmpty()) {
            QWidget* action = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                for (auto* candidate : frame->findChildren<QWidget*>(QStringLiteral("integrationCardAction")))
                    if (candidate->isVisible())
                        action = candidate;
                return action != nullptr;
            }));
            click(action);
            return;
        }
        QWidget* target = waitShown(card + QStringLiteral("Card") + button);
        ASSERT_TRUE(target) << (card + button).toStdString();
        click(target);
    }

    void tapCard(const QString& card)
    {
        openHub();
        QWidget* frame = waitShown(card + QStringLiteral("Card"));
        ASSERT_TRUE(frame);
        auto* selvoCard = frame->findChild<SelvoCard*>();
        ASSERT_TRUE(selvoCard);
        QTest::mouseClick(selvoCard, Qt::LeftButton, {}, QPoint(selvoCard->width() / 2, selvoCard->height() - 10));
    }

    FormDialog* dialog(const QString& name) { return waitShown<FormDialog>(name); }

    // s1 without the member `key`; the card's connect button opens `wizard`.
    void connectWithout(const char* key, const QString& card, const QString& wizard)
    {
        ordered_json integrations = original()["integrations"];
        integrations.erase(key);
        setIntegrations(integrations);
        pressOnCard(card);
        ASSERT_TRUE(waitShown(wizard));
    }
};

inline void press(const QString& name)
{
    click(shown(name));
}

// The "n/3" pill of a wizard.
inline QString pillOf(const QString& wizard)
{
    auto* label = shown<QLabel>(wizard + QStringLiteral("Step"));
    return label ? label->text() : QString();
}

}  // namespace selvo::ui::testing::carriers
