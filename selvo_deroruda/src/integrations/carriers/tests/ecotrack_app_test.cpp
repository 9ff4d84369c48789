// The Ecotrack card against the stand-in server: the settings panel, the
// overview's finance and sync, and the waited disconnect.
#include "selvo_deroruda/src/integrations/carriers/ecotrack_summary.h"
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QPushButton>

#include <cmath>
#include <cstring>
#include <tuple>

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"

namespace selvo::ui::testing::carriers {
namespace {

TEST_F(CarriersApp, EcotrackSettingsCheckTheTokenSaveAndReportAFailure)
{
    pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackSettingsPanel")));
    type(QStringLiteral("ecotrackToken"), QString(19, QLatin1Char('t')));
    click(shown(QStringLiteral("ecotrackSettingsSave")));
    ASSERT_TRUE(waitUntil([] {
        return fieldMessage(QStringLiteral("ecotrackToken")) == "Value must have a length greater than or equal to 20.";
    }));
    EXPECT_TRUE(puts().empty());
    const QString token = QStringLiteral(" ") + QString(20, QLatin1Char('k')) + QStringLiteral(" ");
    type(QStringLiteral("ecotrackToken"), token);
    type(QStringLiteral("ecotrackBaseUrl"), QStringLiteral("https://x.example.dz/a?b=1"));
    click(shown<QWidget>(QStringLiteral("ecotrackAutoSync")));
    click(shown(QStringLiteral("ecotrackSettingsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"]["ecotrack"];
    EXPECT_EQ(sent["baseUrl"], "https://x.example.dz");
    EXPECT_EQ(sent["token"], std::string(20, 'k'));
    EXPECT_EQ(sent["metadata"]["autoSync"], false);
    EXPECT_TRUE(snackShows(QStringLiteral("Settings saved")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("ecotrackSettingsPanel")); }));

    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    logLines().clear();
    pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackSettingsPanel")));
    click(shown(QStringLiteral("ecotrackSettingsSave")));
    EXPECT_TRUE(snackShows(QStringLiteral("Error")));
    EXPECT_TRUE(waitUntil([] { return logLines().join('\n').contains("Ecotrack settings save: HTTP 500: Internal failure"); }));
    EXPECT_FALSE(logLines().join('\n').contains(QString(20, QLatin1Char('k'))));
    EXPECT_TRUE(shown(QStringLiteral("ecotrackSettingsPanel")));

    // "Run setup wizard" closes the panel, then opens the wizard on the current store.
    click(shown(QStringLiteral("ecotrackRunWizard")));
    EXPECT_TRUE(waitShown(QStringLiteral("ecotrackSetupWizard")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("ecotrackSettingsPanel")); }));
}

TEST_F(CarriersApp, EcotrackFinanceAndSyncFromTheOverview)
{
    server->script("GET", "/stores/s1/integrations/ecotrack/finance",
                   Answer::json(200, {{"success", true}, {"encaissed", 12000}, {"fees_encaissed", 999.5}}), 1);
    tapCard(QStringLiteral("ecotrack"));
    click(waitShown(QStringLiteral("ecotrackTileFinance")));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackFinance")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackCollectedNetAmount"))->text(), "12000 DA");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackCollectedFeesAmount"))->text(), "1000 DA");
    const auto asked = server->requests("GET", "/stores/s1/integrations/ecotrack/finance");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().query.front().first, "api_token");
    click(shown(QStringLiteral("ecotrackFinanceOk")));
    dismissRoutes();

    server->script("GET", "/stores/s1/integrations/ecotrack/finance", Answer::json(200, {{"success", false}}), 1);
    tapCard(QStringLiteral("ecotrack"));
    click(waitShown(QStringLiteral("ecotrackTileFinance")));
    EXPECT_TRUE(snackShows(QStringLiteral("Failed to load finance data: Ecotrack gave no reason")));
    EXPECT_FALSE(shown(QStringLiteral("ecotrackFinance")));

    server->script("POST", "/stores/s1/integrations/ecotrack/sync",
                   Answer::json(500, {{"success", false}, {"message", "x"}}), 1);
    tapCard(QStringLiteral("ecotrack"));
    click(waitShown(QStringLiteral("ecotrackTileSync")));
    EXPECT_TRUE(snackShows(QStringLiteral("Syncing...")));
    EXPECT_TRUE(waitUntil([] {
        for (auto* bar : win()->findChildren<AnimatedSnackBar*>())
            for (auto* label : bar->findChildren<QLabel*>())
                if (label->text() == "x")
                    return true;
        if (auto* current = scope()->snackBars()->current(); current && !current->isExiting())
            current->startExit();
        return false;
    }, 8000));
    server->script("POST", "/stores/s1/integrations/ecotrack/sync",
                   Answer::json(422, {{"errors", {{{"message", "Token expired"}}}}}), 1);
    tapCard(QStringLiteral("ecotrack"));
    click(waitShown(QStringLiteral("ecotrackTileSync")));
    EXPECT_TRUE(snackShows(QStringLiteral("Sync failed: Token expired")));
}

// The finance dialog, its failure and the sync's snack bars read in the
// merchant's language, the amounts in its dinars.
TEST_F(CarriersApp, EcotrackFinanceAndSyncSpeakTheMerchantsLanguage)
{
    for (const char* language : {"ar", "fr"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        const auto& f = RootScope::translationsOf(win()).app().integrations().ecotrack().finance();
        server->script("GET", "/stores/s1/integrations/ecotrack/finance",
                       Answer::json(200, {{"success", true}, {"encaissed", 12000}}), 1);
        tapCard(QStringLiteral("ecotrack"));
        click(waitShown(QStringLiteral("ecotrackTileFinance")));
        EXPECT_TRUE(snackShows(f.loadingFinancialData()));
        ASSERT_TRUE(waitShown(QStringLiteral("ecotrackFinance")));
        EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackCollectedNetAmount"))->text(), QString::fromUtf8(std::strcmp(language, "fr") == 0 ? "12000 DA" : "12000 دج"));
        EXPECT_EQ(shown<QPushButton>(QStringLiteral("ecotrackFinanceOk"))->text(), f.ok());
        if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) {
            spinEventLoop(600);
            selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_finance_") + QLatin1String(language));
        }
        click(shown(QStringLiteral("ecotrackFinanceOk")));
        dismissRoutes();

        server->script("GET", "/stores/s1/integrations/ecotrack/finance", Answer::json(200, {{"success", false}}), 1);
        tapCard(QStringLiteral("ecotrack"));
        click(waitShown(QStringLiteral("ecotrackTileFinance")));
        EXPECT_TRUE(snackShows(f.failedToLoadFinanceData(f.noReasonGiven())));
        dismissRoutes();

        server->script("POST", "/stores/s1/integrations/ecotrack/sync",
                       Answer::json(422, {{"errors", {{{"message", "Token expired"}}}}}), 1);
        tapCard(QStringLiteral("ecotrack"));
        click(waitShown(QStringLiteral("ecotrackTileSync")));
        EXPECT_TRUE(snackShows(f.syncing()));
        EXPECT_TRUE(snackShows(f.syncFailed(QStringLiteral("Token expired"))));
        dismissRoutes();
        clearSnackBars();
    }
    useLanguage("en");
}

TEST_F(CarriersApp, EcotrackCardDisconnectWaitsAndShowsConnect)
{
    pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Disconnect"));
    ASSERT_TRUE(waitShown(QStringLiteral("dialogMessage")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("dialogMessage"))->text(),
              "Do you want to disconnect Ecotrack service from your store?");
    click(shown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_FALSE(puts().front().json()["integrations"].contains("ecotrack"));
    ASSERT_TRUE(waitUntil([] {
        QWidget* card = shown(QStringLiteral("ecotrackCard"));
        if (!card)
            return false;
        for (auto* button : card->findChildren<QAbstractButton*>(QStringLiteral("integrationCardAction")))
            if (button->isVisible() && !shown(QStringLiteral("ecotrackCardDisconnect")))
                return button->toolTip() == "Connect My Store" || button->text() == "Connect My Store";
        return false;
    }, 8000));
}

// The card's overview and settings panel in three languages (SCREENSHOT_DIR).
TEST_F(CarriersApp, GalleryEcotrackScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        tapCard(QStringLiteral("ecotrack"));
        waitShown(QStringLiteral("ecotrackTileFinance"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_overview") + suffix);
        dismissRoutes();
        pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Settings"));
        waitShown(QStringLiteral("ecotrackSettingsPanel"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_settings") + suffix);
        dismissRoutes();
        server->script("GET", "/stores/s1/integrations/ecotrack/finance",
                       Answer::json(200, {{"success", true}, {"amounts_encaissed", 13500}, {"fees_encaissed", 1500},
                                          {"encaissed", 12000}, {"not_encaissed", 800.4}, {"payment_ready", 4200}}),
                       1);
        tapCard(QStringLiteral("ecotrack"));
        click(waitShown(QStringLiteral("ecotrackTileFinance")));
        waitShown(QStringLiteral("ecotrackFinance"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_finance") + suffix);
        dismissRoutes();
        server->script("GET", "/stores/s1/integrations/ecotrack/finance",
                       Answer::json(200, {{"success", true}, {"amounts_encaissed", 13500}, {"amounts_not_encaissed", 4500},
                                          {"encaissed", 12000}, {"not_encaissed", 4000}, {"payment_ready", 4200}}),
                       1);
        server->script("GET", "/stores/s1/integrations/ecotrack/statistics",
                       Answer::json(200, {{"global", {{"total", 120}, {"livred", 84}, {"retours", 21}, {"enTraitement", 15}}},
                                          {"today_act", {{"expedie", 9}, {"delivered", 7}}}}),
                       1);
        auto summary = std::make_unique<ig::EcotrackSummaryCard>(ig::sdkCarrierCalls(), shown(QStringLiteral("integrationsView")));
        summary->resize(560, 560);
        summary->show();
        waitUntil([&] { return summary->findChild<QWidget*>(QStringLiteral("ecotrackSummaryData")) != nullptr; }, 8000);
        spinEventLoop(300);
        selvo::testing::saveScreenshot(summary.get(), QStringLiteral("ecotrack_summary_finance") + suffix);
        summary->setView(ig::EcotrackSummaryCard::View::stats);
        spinEventLoop(300);
        selvo::testing::saveScreenshot(summary.get(), QStringLiteral("ecotrack_summary_stats") + suffix);
    }
    useLanguage("en");
}

// One answer each for the summary's finance and statistics.
void scriptSummaryAnswers()
{
    AppFixture::server->script("GET", "/stores/s1/integrations/ecotrack/finance",
                   Answer::json(200, {{"success", true}, {"encaissed", 1234.99}, {"amounts_encaissed", 2},
                                      {"amounts_not_encaissed", 1}}),
                   1);
    AppFixture::server->script("GET", "/stores/s1/integrations/ecotrack/statistics",
                   Answer::json(200, {{"global", {{"total", 4}, {"livred", 3}, {"retours", 1}}},
                                      {"today_act", {{"expedie", 2}, {"delivered", 3}}}}),
                   1);
}

TEST_F(CarriersApp, EcotrackSummaryLoadsBothOnceTogglesWithoutARequestAndRefreshes)
{
    const auto asked = [] {
        return server->requests("GET", "/stores/s1/integrations/ecotrack/finance").size() +
               server->requests("GET", "/stores/s1/integrations/ecotrack/statistics").size();
    };
    // Without Ecotrack: no card space and no request.
    ordered_json integrations = original()["integrations"];
    integrations.erase("ecotrack");
    setIntegrations(integrations);
    openHub();
    server->clearLog();
    auto card = std::make_unique<ig::EcotrackSummaryCard>(ig::sdkCarrierCalls(), shown(QStringLiteral("integrationsView")));
    card->show();
    spinEventLoop(300);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(asked(), 0u);
    card.reset();

    setStore(original());
    server->clearLog();
    scriptSummaryAnswers();
    card = std::make_unique<ig::EcotrackSummaryCard>(ig::sdkCarrierCalls(), shown(QStringLiteral("integrationsView")));
    card->resize(600, 600);
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->findChild<QLabel*>(QStringLiteral("summaryCollectedValue")); }, 8000));
    EXPECT_EQ(asked(), 2u);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("summaryCollectedValue"))->text(), "1234");
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("summaryFinanceBarFirst"))->text(), "Total Collected 66.7%");
    click(card->findChild<QWidget*>(QStringLiteral("ecotrackSummaryStatsView")));
    ASSERT_TRUE(waitUntil([&] { return card->findChild<QLabel*>(QStringLiteral("summaryTodaySuccessValue")); }));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("summaryTodaySuccessValue"))->text(), "150.0%");
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("summaryDeliveryRateValue"))->text(), "75.0%");
    spinEventLoop(200);
    EXPECT_EQ(asked(), 2u);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        selvo::testing::saveScreenshot(card.get(), QStringLiteral("ecotrack_summary_stats_en"));
    click(card->findChild<QWidget*>(QStringLiteral("ecotrackSummaryOpen")));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
    card.reset();

    // A failed request shows the error; Refresh loads both again.
    server->clearLog();
    server->script("GET", "/stores/s1/integrations/ecotrack/statistics", Answer::json(500, {{"message", "down"}}), 1);
    card = std::make_unique<ig::EcotrackSummaryCard>(ig::sdkCarrierCalls(), shown(QStringLiteral("integrationsView")));
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->findChild<QWidget*>(QStringLiteral("ecotrackSummaryRefresh")); }, 8000));
    EXPECT_EQ(asked(), 2u);
    click(card->findChild<QWidget*>(QStringLiteral("ecotrackSummaryRefresh")));
    ASSERT_TRUE(waitUntil([&] { return card->findChild<QWidget*>(QStringLiteral("ecotrackSummaryData")); }, 8000));
    EXPECT_EQ(asked(), 4u);
}

// The summary's arrows (the way to the hub, the rising rates) point to the
// reading end: in Arabic each is the English one mirrored.
TEST_F(CarriersApp, EcotrackSummaryArrowsPointTheReadingWay)
{
    struct Arrows {
        QImage open, trend;
    };
    const auto arrowsIn = [&](const char* language) {
        useLanguage(language);
        openHub();
        scriptSummaryAnswers();
        auto card = std::make_unique<ig::EcotrackSummaryCard>(ig::sdkCarrierCalls(), shown(QStringLiteral("integrationsView")));
        card->resize(600, 600);
        card->show();
        Arrows arrows;
        EXPECT_TRUE(waitUntil([&] { return card->findChild<QWidget*>(QStringLiteral("summaryCollectionRate")); }, 8000));
        auto* open = card->findChild<QPushButton*>(QStringLiteral("ecotrackSummaryOpen"));
        auto* rate = card->findChild<QWidget*>(QStringLiteral("summaryCollectionRate"));
        if (!open || !rate)
            return arrows;
        arrows.open = open->icon().pixmap(18).toImage();
        if (auto* trend = rate->findChild<GlyphView*>())
            arrows.trend = trend->grab().toImage();
        return arrows;
    };
    // How far two pictures of one size differ, summed over their pixels.
    const auto distance = [](const QImage& first, const QImage& second) {
        const QImage a = first.convertToFormat(QImage::Format_ARGB32), b = second.convertToFormat(QImage::Format_ARGB32);
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                sum += std::abs(p.alphaF() - q.alphaF()) + std::abs(p.redF() - q.redF()) +
                       std::abs(p.greenF() - q.greenF()) + std::abs(p.blueF() - q.blueF());
            }
        return sum;
    };
    const Arrows english = arrowsIn("en");
    const Arrows arabic = arrowsIn("ar");
    useLanguage("en");
    for (const auto& [name, en, ar] : {std::tuple{"open", english.open, arabic.open},
                                       std::tuple{"trend", english.trend, arabic.trend}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(en.isNull());
        ASSERT_FALSE(ar.isNull());
        ASSERT_EQ(ar.size(), en.size());
        // The Arabic one is the English one mirrored, give or take the edges' smoothing.
        EXPECT_LT(distance(ar, en.mirrored(true, false)) * 4, distance(ar, en));
    }
}

}  // namespace
}  // namespace selvo::ui::testing::carriers
