#pragma once

// What the product editor's application tests share: opening the editor in
// the running application, finding and driving its widgets, the snack bars
// shown, and screenshots.

#include "selvo/config/app_config.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/settle.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/remote_config/config_handler.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

namespace selvo::ui::testing {
namespace editor_tests {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using selvo::testing::Pairs;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

inline void pause(int ms)
{
    spinEventLoop(ms);
}

inline void useLanguage(const char* code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code));
    }));
    settle(100);
}

inline void signInDemo()
{
    auto& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

inline QWidget* editor()
{
    return visible(QStringLiteral("productEditor"));
}

inline Route* openDialog(const QString& contentName = {})
{
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && route->content()
            && (contentName.isEmpty() ? route->inherits("selvo::ui::DialogRoute") : route->content()->objectName() == contentName))
            return route;
    return nullptr;
}

inline void closeRoutes()
{
    for (int i = 0; i < 5; ++i) {
        bool any = false;
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (!route->isCompleted()) {
                route->dismiss();
                any = true;
            }
        if (!any)
            return;
        settle(300);
    }
}

// The demo configuration offers an announcement over the products pages once
// a run, as soon as no panel is open there: one not shown yet this run is
// waited for and closed, so that it takes no test's focus.
inline void closeTheAnnouncementDue()
{
    auto* preferences = AppFixture::application->scope()->holder<PreferencesStore>();
    const auto* provider = ConfigProvider::of(AppFixture::window.get());
    if (!preferences || !provider || !provider->config())
        return;
    for (const PopupConfig& popup : provider->config()->popups) {
        const QString shown = QLatin1String(ConfigHandler::lastShownPrefix) + QString::fromStdString(popup.imageUrl);
        if (preferences->contains(shown))
            continue;
        if (!waitUntil([&] { return visible<QAbstractButton>(QStringLiteral("popupClose")) != nullptr; }, 5000))
            return;
        visible<QAbstractButton>(QStringLiteral("popupClose"))->click();
        waitUntil([] { return visible(QStringLiteral("popupClose")) == nullptr; });
    }
}

// Leaves any editor without its question, then opens `location`.
inline QWidget* openEditor(const QString& location, int width = 1280)
{
    signInDemo();
    closeRoutes();
    AppFixture::window->resize(width, 800);
    auto& router = *AppFixture::application->router();
    const QString store = location.section(u'/', 0, 2);
    if (router.location() != store + QStringLiteral("/orders")) {
        router.go(store + QStringLiteral("/orders"));
        waitUntil([&] { return openDialog() || router.location() == store + QStringLiteral("/orders"); });
        if (Route* ask = openDialog())
            ask->close(std::any(true));  // an editor asked
        AppFixture::landsOn(store + QStringLiteral("/orders"), 8000);
        settle(500);
    }
    AppFixture::server->clearLog();
    router.go(location);
    AppFixture::landsOn(location, 8000);
    waitUntil([] { return editor() && visible(QStringLiteral("productEditorContent")); }, 5000);
    settle(500);
    closeRoutes();  // the dashboard's onboarding panel is not this screen's
    closeTheAnnouncementDue();
    return editor();
}

inline void type(const QString& name, const QString& text)
{
    QWidget* input = visible(name);
    ASSERT_NE(input, nullptr) << name.toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, text);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(input)) {
        box->selectAll();
        box->insertPlainText(text);
    }
}

inline QString labelText(const QString& name)
{
    auto* label = visible<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

inline void click(const QString& name)
{
    QWidget* target = nullptr;
    waitUntil([&] { return (target = visible(name)) != nullptr; }, 3000);
    ASSERT_NE(target, nullptr) << name.toStdString();
    // Scrolled into view first, as the user sees it: a menu opened below the
    // screen's edge is squeezed to no height by Qt 6.8 and never shows.
    for (QWidget* outer = target->parentWidget(); outer; outer = outer->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(outer))
            area->ensureWidgetVisible(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
}

inline std::vector<std::string> keysOf(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

inline ordered_json bareProduct(const std::string& id, const std::string& slug)
{
    return {{"id", id},     {"createdAt", "2026-01-01T10:00:00.000Z"}, {"updatedAt", "2026-01-01T10:00:00.000Z"},
            {"name", "Bare"}, {"slug", slug}, {"media", ordered_json::array()}, {"storeId", "s1"}, {"price", 900},
            {"status", "published"}, {"type", "physical"}};
}

inline void shoot(const QString& name)
{
    settle(400);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name);
}

}  // namespace editor_tests
}  // namespace selvo::ui::testing
