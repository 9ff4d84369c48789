#include "selvo_deroruda/src/shell/app/window_place.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

TEST(WindowPlace, comesBackOnItsScreenWithinWhatThatScreenNowOffers)
{
    const std::vector<ScreenArea> two = {{"DP-1", QRect(0, 0, 1920, 1050)}, {"HDMI-1", QRect(1920, 0, 1280, 1000)}};
    const std::vector<ScreenArea> smaller = {{"DP-1", QRect(0, 0, 1366, 738)}};
    struct Case {
        const char* name;
        WindowPlace place;
        std::vector<ScreenArea> screens;
        std::optional<QRect> expected;
    } cases[] = {
        {"as left", {QRect(100, 80, 1400, 900), "DP-1"}, two, QRect(100, 80, 1400, 900)},
        {"on the second screen", {QRect(2000, 50, 1000, 700), "HDMI-1"}, two, QRect(2000, 50, 1000, 700)},
        {"second screen gone: on the primary, moved in",
         {QRect(2000, 50, 1000, 700), "HDMI-1"}, smaller, QRect(366, 38, 1000, 700)},
        {"screen shrank: sized down to it", {QRect(100, 80, 1400, 900), "DP-1"}, smaller, QRect(0, 0, 1366, 738)},
        {"renamed screen: the one under its centre",
         {QRect(2100, 100, 800, 600), "HDMI-2"}, two, QRect(2100, 100, 800, 600)},
        {"partly off the left edge", {QRect(-300, 10, 1280, 720), "DP-1"}, two, QRect(0, 10, 1280, 720)},
        {"no screen", {QRect(0, 0, 800, 600), "DP-1"}, {}, std::nullopt},
        {"no size", {QRect(10, 10, 0, 0), "DP-1"}, two, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredGeometry(c.place, c.screens), c.expected) << c.name;
}

TEST(WindowPlace, aRestartBringsTheWindowBackAsItWasLeft)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("preferences.json"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect left(screen.left() + 40, screen.top() + 30, std::min(900, screen.width() - 80),
                     std::min(600, screen.height() - 80));
    {
        PreferencesStore store(file);
        QWidget window;
        window.resize(1280, 720);
        keepWindowPlace(&window, &store);
        EXPECT_EQ(window.size(), QSize(1280, 720));  // nothing kept yet: the host's size stays
        window.show();
        window.setGeometry(left);
        ASSERT_TRUE(waitUntil([&] { return storedWindowPlace(store).has_value(); }));
        window.setGeometry(left.translated(5, 5));
        ASSERT_TRUE(waitUntil([&] { return window.geometry() == left.translated(5, 5); }));
        window.close();  // noted at once, without waiting for the moment after the move
        ASSERT_TRUE(storedWindowPlace(store));
        EXPECT_EQ(storedWindowPlace(store)->geometry, left.translated(5, 5));
    }
    PreferencesStore again(file);
    QWidget window;
    window.resize(1280, 720);
    keepWindowPlace(&window, &again);
    EXPECT_EQ(window.geometry(), left.translated(5, 5));
}

TEST(WindowPlace, aStoredPlaceThatIsNoPlaceIsIgnored)
{
    QTemporaryDir folder;
    PreferencesStore store(folder.filePath(QStringLiteral("preferences.json")));
    for (const char* stored : {R"("1400x900")", R"({"x":1,"y":2,"width":-5,"height":10})",
                               R"({"x":1,"y":2,"width":"wide","height":10})"}) {
        store.setValue(QStringLiteral("window_place"), Json::parse(stored));
        EXPECT_FALSE(storedWindowPlace(store)) << stored;
    }
}

}  // namespace
}  // namespace selvo::ui::testing
