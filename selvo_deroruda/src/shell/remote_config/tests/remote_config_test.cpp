#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/remote_config/popup_rules.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace selvo::ui {
namespace {

TEST(PopupRulesTest, RoutePatternsCoverTheirPageAndThePagesBelow)
{
    const QHash<QString, QString> s1{{QStringLiteral("storeId"), QStringLiteral("s1")}};
    const struct {
        const char* pattern;
        const char* location;
        bool matches;
    } cases[] = {
        {"/profile", "/profile", true},
        {"/profile", "/profile/x", true},
        {"/profile", "/profiles", false},
        {"/", "/auth", false},
        {"/", "/", true},
        {"/", "/stores", false},
        {"/stores/", "/stores/abc", true},
        {"stores", "/stores/abc/orders?tab=2", true},
        {"/stores/:storeId/orders", "/stores/s1/orders/o9", true},
        {"/stores/:storeId/orders", "/stores/s2/orders", false},
        {"/stores", "/stores?x=1#top", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupMatchesRoute(QString::fromUtf8(c.pattern), QString::fromUtf8(c.location), s1), c.matches)
            << c.pattern << " " << c.location;
    EXPECT_EQ(injectPopupParams(QStringLiteral("/stores/:storeId/products"), {{QStringLiteral("storeId"), QStringLiteral("s3")}}),
              QStringLiteral("/stores/s3/products"));
}

TEST(PopupRulesTest, StrategiesDecideFromLastShownAndInteraction)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    const auto hoursAgo = [&](double h) { return std::optional<QDateTime>(now.addMSecs(qint64(-h * 3600 * 1000))); };
    const std::optional<QDateTime> never;
    const struct {
        PopupStrategy strategy;
        std::optional<QDateTime> lastShown;
        bool interacted;
        bool shows;
    } cases[] = {
        {PopupStrategy::once, never, false, true},
        {PopupStrategy::once, hoursAgo(1000), false, false},
        {PopupStrategy::always, hoursAgo(0), true, true},
        {PopupStrategy::eachDay, hoursAgo(30), false, true},
        {PopupStrategy::eachDay, hoursAgo(20), false, false},
        {PopupStrategy::eachDay, hoursAgo(23.0 + 59.0 / 60), false, false},
        {PopupStrategy::eachDay, hoursAgo(24), false, true},
        {PopupStrategy::tillInteract, hoursAgo(0), false, true},
        {PopupStrategy::tillInteract, never, true, false},
        {PopupStrategy::dailyTillInteract, hoursAgo(30), false, true},
        {PopupStrategy::dailyTillInteract, hoursAgo(2), false, false},
        {PopupStrategy::dailyTillInteract, never, true, false},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(popupStrategyAllows(c.strategy, c.lastShown, c.interacted, now), c.shows) << "row " << row++;
}

TEST(PopupRulesTest, HistoryKeysHoldingAddressesRoundTripWhole)
{
    QTemporaryDir folder;
    const QString key = QStringLiteral("popup_last_shown_https://cdn.example//p/a.png?v=2");
    {
        PreferencesStore store(folder.filePath(QStringLiteral("preferences.json")));
        store.setInt(key, 1234);
    }
    PreferencesStore reopened(folder.filePath(QStringLiteral("preferences.json")));
    EXPECT_EQ(reopened.keys(), QStringList{key});
    EXPECT_EQ(reopened.getInt(key), 1234);
}

TEST(ConfigProviderTest, PublishesOnceLoadedAndStaysAbsentAfterAFailure)
{
    auto config = std::make_shared<const AppConfig>(AppConfig::parse(
        R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {"onboarding": {"active": true, "rules": ""},
            "pos": {"active": true, "rules": "android"}, "wallet": {"active": false, "rules": ""}}, "currencies": [], "languages": []})"));
    ConfigProviderWidget provider([config]() -> QCoro::Task<std::shared_ptr<const AppConfig>> { co_return config; });
    QSignalSpy changes(&provider, &ConfigProvider::configChanged);
    EXPECT_FALSE(provider.isFeatureActive("onboarding"));
    selvo::testing::runTask(provider.load());
    EXPECT_EQ(provider.config(), config);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(provider.isFeatureActive("onboarding"));
    EXPECT_FALSE(provider.isFeatureActive("pos"));  // rule for another platform
    EXPECT_FALSE(provider.isFeatureActive("wallet"));
    EXPECT_FALSE(provider.isFeatureActive("unknown"));
    provider.publish(config);  // the same object notifies nobody
    EXPECT_EQ(changes.count(), 1);

    ConfigProviderWidget failing([]() -> QCoro::Task<std::shared_ptr<const AppConfig>> {
        throw std::runtime_error("offline");
        co_return std::shared_ptr<const AppConfig>();
    });
    selvo::testing::runTask(failing.load());
    EXPECT_EQ(failing.config(), nullptr);
    EXPECT_FALSE(failing.loading());
}

TEST(ConfigProviderTest, TheLoggedSummaryCountsAndLeavesTheAccountsOut)
{
    const AppConfig config = AppConfig::parse(R"({"update": {"min": 7, "force": 5, "whatsnew": "New"}, "popups": [],
        "features": {"pos": {"active": true, "rules": ""}, "wallet": {"active": false, "rules": ""}},
        "payments": {"automatic": {}, "manual": {"baridimob": {"name": "BaridiMob", "active": true,
            "credentials": {"RIP": "00799999001234567890", "Name": "Selvo SARL"}}}},
        "currencies": [], "languages": [{"code": "ar", "name": "Arabic", "nativeName": "العربية"}]})");
    const QString summary = configSummary(config);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("update min 7, force 5, 2 features"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("1 payment methods"))) << summary.toStdString();
    for (const char* secret : {"00799999001234567890", "Selvo SARL", "BaridiMob"})
        EXPECT_FALSE(summary.contains(QLatin1String(secret))) << secret;
}

}  // namespace
}  // namespace selvo::ui
