// The carrier calls of the demo answered by the stand-in server as it comes,
// with nothing scripted: Ecotrack's fee list and sync, Zimou Express's key test
// and fee rows.
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "testing/screenshot.h"

namespace selvo::ui::testing::carriers {
namespace {

TEST_F(CarriersApp, DemoCopyRatesOfEcotrackAndZimouWriteTheStandInsFees)
{
    // The demo's Ecotrack company is the stand-in itself.
    ordered_json store = original();
    store["integrations"]["ecotrack"]["baseUrl"] = server->origin();
    setStore(store);
    const struct {
        const char* card;
        const char* name;
    } cases[] = {{"ecotrack", "Ecotrack - 2026-03-07"}, {"zimou", "Zimou Express - 2026-03-07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        server->clearLog();
        openHub();
        ig::showCopyRatesDialog(win(), *stores().state().store,
                                std::string_view(c.card) == "ecotrack" ? ig::CopyCarrier::ecotrack : ig::CopyCarrier::zimou,
                                ig::sdkCarrierCalls());
        FormDialog* form = dialog(QStringLiteral("copyRatesDialog"));
        ASSERT_TRUE(form);
        form->submit();
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
        const auto created = server->requests("POST", "/shipping_prices");
        ASSERT_EQ(created.size(), 1u);
        const ordered_json price = created.front().json();
        EXPECT_EQ(price["name"], c.name);
        ASSERT_EQ(price["prices"]["DZ"].size(), 58u);
        EXPECT_EQ(price["prices"]["DZ"]["16"].dump(), R"({"home":400,"desk":250,"pickup":null})");
        EXPECT_EQ(price["prices"]["DZ"]["33"]["desk"], nullptr);  // no desk in the far south
        EXPECT_EQ(price["prices"]["DZ"]["58"]["home"], 1200);
        EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
        dismissRoutes();
        clearSnackBars();
    }
}

TEST_F(CarriersApp, DemoZimouKeyTestAndEcotrackSyncSayHowTheyWent)
{
    pressOnCard(QStringLiteral("zimou"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("zimouDialog")));
    type(QStringLiteral("zimouKey"), QStringLiteral("demo-zimou-key"));
    click(shown(QStringLiteral("zimouTest")));
    EXPECT_TRUE(snackShows(QString::fromUtf8("✓ Connected! The API key is valid")));
    EXPECT_EQ(server->requests("POST", "/stores/s1/integrations/zimou/test").size(), 1u);
    dismissRoutes();
    clearSnackBars();

    tapCard(QStringLiteral("ecotrack"));
    click(waitShown(QStringLiteral("ecotrackTileSync")));
    EXPECT_TRUE(snackShows(QString::fromUtf8("Synchronisation terminée : 3 commandes mises à jour")));
}

TEST_F(CarriersApp, DemoCopyRatesScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    ordered_json store = original();
    store["integrations"]["ecotrack"]["baseUrl"] = server->origin();
    setStore(store);
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        openHub();
        ig::showCopyRatesDialog(win(), *stores().state().store, ig::CopyCarrier::ecotrack, ig::sdkCarrierCalls());
        FormDialog* form = dialog(QStringLiteral("copyRatesDialog"));
        ASSERT_TRUE(form);
        spinEventLoop(400);
        selvo::testing::saveScreenshot(win(), QStringLiteral("copy_rates_ecotrack_") + QLatin1String(language));
        server->clearLog();
        form->submit();
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
        spinEventLoop(800);
        selvo::testing::saveScreenshot(win(), QStringLiteral("copy_rates_ecotrack_done_") + QLatin1String(language));
        dismissRoutes();
        clearSnackBars();
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing::carriers
