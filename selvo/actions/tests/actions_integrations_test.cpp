#include "selvo/actions/actions.h"

#include "selvo/actions/tests/log_capture.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace selvo;
using selvo::testing::LogCapture;
using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class ActionsIntegrationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    Actions actions{client};
};

nlohmann::ordered_json lastBody(const char* path) { return sharedServer().requests("POST", path).back().json(); }

}  // namespace

TEST_F(ActionsIntegrationsTest, PixelEventsTravelWithTheirPlatformNames)
{
    for (const char* path : {"/actions/sendEventToMetaPixel", "/actions/sendEventsToMetaPixel",
                             "/actions/sendEventToTiktokPixel", "/actions/sendEventsToTiktokPixel"})
        sharedServer().script("POST", path, {200, R"({"sent":1})"});

    EXPECT_EQ(runTask(actions.sendEventToMetaPixel(MetaPixelEvent::purchase, "o1", "s1")), Json::parse(R"({"sent":1})"));
    EXPECT_EQ(lastBody("/actions/sendEventToMetaPixel").dump(),
              R"({"event":"Purchase","storeId":"s1","orderId":"o1"})");
    runTask(actions.sendEventsToMetaPixel(MetaPixelEvent::initiateCheckout, {"o1", "o2"}, "s1"));
    EXPECT_EQ(lastBody("/actions/sendEventsToMetaPixel").dump(),
              R"({"event":"InitiateCheckout","storeId":"s1","orderIds":["o1","o2"]})");
    runTask(actions.sendEventToTiktokPixel(TiktokPixelEvent::placeAnOrder, "o1", "s1"));
    EXPECT_EQ(lastBody("/actions/sendEventToTiktokPixel")["event"], "PlaceAnOrder");
    runTask(actions.sendEventsToTiktokPixel(TiktokPixelEvent::completeRegistration, {}, "s1"));
    EXPECT_EQ(lastBody("/actions/sendEventsToTiktokPixel").dump(),
              R"({"event":"CompleteRegistration","storeId":"s1","orderIds":[]})");
}

TEST_F(ActionsIntegrationsTest, TestEventsSendThePixelCredentials)
{
    sharedServer().script("POST", "/actions/sendMetaPixelTestEvent", {200, "{}"});
    sharedServer().script("POST", "/actions/sendTiktokPixelTestEvent", {200, "{}"});
    runTask(actions.sendMetaPixelTestEvent(MetaPixel{.id = "px1"}, "TEST1"));
    EXPECT_EQ(lastBody("/actions/sendMetaPixelTestEvent").dump(), R"({"id":"px1","key":null,"code":"TEST1"})");
    runTask(actions.sendTiktokPixelTestEvent(TiktokPixel{.id = "tt", .accessToken = "tok"}, "T2"));
    EXPECT_EQ(lastBody("/actions/sendTiktokPixelTestEvent").dump(),
              R"({"id":"tt","accessToken":"tok","testCode":"T2"})");
}

TEST_F(ActionsIntegrationsTest, LoggedOperationsWriteOneLineAndRethrow)
{
    const struct {
        const char* path;
        std::function<void()> run;
        const char* logLine;
    } cases[] = {
        {"/actions/sendEventsToTiktokPixel",
         [&] { runTask(actions.sendEventsToTiktokPixel(TiktokPixelEvent::purchase, {"o1"}, "s1")); },
         "Error sending bulk TikTok Pixel events: "},
        {"/actions/sendEventToMetaPixel",
         [&] { runTask(actions.sendEventToMetaPixel(MetaPixelEvent::lead, "o1", "s1")); },
         "Error sending Meta Pixel event: "},
        {"/actions/generateCatalogCsv", [&] { runTask(actions.generateCatalogCsv("meta", "s1")); },
         "Error getting catalog CSV download link: "},
        {"/actions/syncEcotrackOrders", [&] { runTask(actions.syncEcotrackOrders("id", {{"o1", "livré"}}, "s1")); },
         "Error syncing Ecotrack orders: "},
        {"/stores/s1/integrations/google-sheets/sync-headers",
         [&] { runTask(actions.syncHeaders({}, "sh", "Orders", "s1")); }, "Error syncing Google Sheets headers: "},
    };
    for (const auto& c : cases) {
        sharedServer().script("POST", c.path, {500, R"({"message":"down"})"}, 1);
        LogCapture log;
        try {
            c.run();
            ADD_FAILURE() << c.path << ": no failure";
        } catch (const HttpException& error) {
            EXPECT_EQ(error.statusCode(), 500) << c.path;
        }
        EXPECT_EQ(log.startingWith(c.logLine).size(), 1u) << c.path;
    }
    // A success answer that is not an object is a failure too.
    sharedServer().script("POST", "/actions/generateCatalogCsv", {200, "[]"}, 1);
    EXPECT_THROW(runTask(actions.generateCatalogCsv("meta", "s1")), JsonReadError);
}

TEST_F(ActionsIntegrationsTest, SpreadsheetCallsEncodeTheirQuery)
{
    sharedServer().script("GET", "/actions/fetchGoogleSheetsTabsByFileId",
                          {200, R"([{"id":0,"index":0,"title":"Orders"},{"id":7,"index":1,"title":"Old"}])"}, 1);
    const auto tabs = runTask(actions.fetchGoogleSheetsTabsByFileId("my shop&x", "f=1#2"));
    EXPECT_EQ(tabs, (std::vector<SheetTab>{{0, 0, "Orders"}, {7, 1, "Old"}}));
    const auto sent = sharedServer().requests("GET", "/actions/fetchGoogleSheetsTabsByFileId");
    EXPECT_EQ(sent[0].query, (Pairs{{"storeId", "my shop&x"}, {"fileId", "f=1#2"}}));

    sharedServer().script("GET", "/oauth2/google/sheets/auth-url", {200, R"({"authUrl":"https://consent"})"}, 1);
    EXPECT_EQ(runTask(actions.getGoogleSheetsAuthUrl("a&b=c")), "https://consent");
    EXPECT_EQ(sharedServer().requests("GET", "/oauth2/google/sheets/auth-url")[0].query, (Pairs{{"storeId", "a&b=c"}}));

    sharedServer().script("GET", "/actions/fetchGoogleSheetsFilesByStoreId", {200, R"([{"id":"f1"}])"}, 1);
    EXPECT_EQ(runTask(actions.fetchGoogleSheetsFilesByStoreId("s1")).at(0), Json::parse(R"({"id":"f1"})"));

    const struct {
        const char* path;
        const char* body;
        std::function<void()> run;
    } wrongShapes[] = {
        {"/actions/fetchGoogleSheetsTabsByFileId", R"([{"id":"1","index":0,"title":"t"}])",
         [&] { (void)runTask(actions.fetchGoogleSheetsTabsByFileId("s", "f")); }},
        {"/actions/fetchGoogleSheetsTabsByFileId", R"([{"id":1,"index":0}])",
         [&] { (void)runTask(actions.fetchGoogleSheetsTabsByFileId("s", "f")); }},
        {"/oauth2/google/sheets/auth-url", R"({"authUrl":3})", [&] { (void)runTask(actions.getGoogleSheetsAuthUrl("")); }},
        {"/oauth2/google/sheets/auth-url", "{}", [&] { (void)runTask(actions.getGoogleSheetsAuthUrl("")); }},
        {"/actions/fetchGoogleSheetsFilesByStoreId", "[1]",
         [&] { (void)runTask(actions.fetchGoogleSheetsFilesByStoreId("s")); }},
    };
    for (const auto& c : wrongShapes) {
        sharedServer().script("GET", c.path, {200, c.body}, 1);
        EXPECT_THROW(c.run(), JsonReadError) << c.path << " " << c.body;
    }
}

TEST_F(ActionsIntegrationsTest, HeaderSyncAndEcotrackSyncBodies)
{
    sharedServer().script("POST", "/stores/s%2F1/integrations/google-sheets/sync-headers", {200, R"({"ok":true})"});
    sharedServer().script("POST", "/actions/syncEcotrackOrders", {204, ""});
    runTask(actions.syncHeaders({Json::parse(R"({"key":"id"})")}, "sh1", "Orders", "s/1"));
    EXPECT_EQ(lastBody("/stores/s%2F1/integrations/google-sheets/sync-headers").dump(),
              R"({"sheetId":"sh1","sheetName":"Orders","columns":[{"key":"id"}]})");
    runTask(actions.syncEcotrackOrders("customerPhone", {{"0555", "livré"}, {"0666", "retour"}}, "s1"));
    EXPECT_EQ(lastBody("/actions/syncEcotrackOrders").dump(),
              R"({"storeId":"s1","data":{"0555":"livré","0666":"retour"},"by":"customerPhone"})");
}

TEST_F(ActionsIntegrationsTest, CourierCredentialsReadTheirAnswers)
{
    const char* ecotrack = "/actions/createTokenForEcotrackByEmailAndPassword";
    sharedServer().script("POST", ecotrack, {200, R"({"success":false,"message":"Wrong password"})"}, 1);
    const auto refused = runTask(actions.createTokenForEcotrackByEmailAndPassword("https://e", "a@b", "pw"));
    EXPECT_EQ(refused, (EcotrackLoginTokenResult{.success = false, .message = "Wrong password"}));
    EXPECT_EQ(lastBody(ecotrack).dump(), R"({"baseUrl":"https://e","email":"a@b","password":"pw"})");

    sharedServer().script("POST", ecotrack, {200, "null"}, 1);
    EXPECT_EQ(runTask(actions.createTokenForEcotrackByEmailAndPassword("u", "e", "p")), EcotrackLoginTokenResult{});
    sharedServer().script("POST", ecotrack, {200, R"({"success":true,"apiToken":"t","profile":[1]})"}, 1);
    const auto accepted = runTask(actions.createTokenForEcotrackByEmailAndPassword("u", "e", "p"));
    EXPECT_EQ(accepted.apiToken, "t");
    EXPECT_FALSE(accepted.profile);

    const char* mdm = "/actions/createMdmExpressApiKeyFromUserLogin";
    sharedServer().script("POST", mdm,
                          {200, R"({"success":true,"apiKey":"k","mdmStoreId":"7","mdmSellerId":"9","profile":{}})"}, 1);
    EXPECT_EQ(runTask(actions.createMdmExpressApiKeyFromUserLogin("pw", "me")),
              (MdmExpressProvisionResult{.success = true, .apiKey = "k", .mdmStoreId = "7", .mdmSellerId = "9"}));
    EXPECT_EQ(lastBody(mdm).dump(), R"({"username":"me","password":"pw"})");
    sharedServer().script("POST", mdm, {401, R"({"message":"no"})"}, 1);
    EXPECT_THROW(runTask(actions.createMdmExpressApiKeyFromUserLogin("pw", "me")), HttpException);
}

TEST_F(ActionsIntegrationsTest, ImportersSendTheirSourceEncoded)
{
    const struct {
        const char* path;
        const char* key;
        std::function<std::vector<Json>(QString)> run;
    } cases[] = {
        {"/actions/fetchWoocommerceProductsByHost", "host",
         [&](QString v) { return runTask(actions.fetchWoocommerceProductsByHost(std::move(v))); }},
        {"/actions/fetchYoucanProductsByHost", "host",
         [&](QString v) { return runTask(actions.fetchYoucanProductsByHost(std::move(v))); }},
        {"/actions/fetchFoorwebProductsBySubdomain", "subdomain",
         [&](QString v) { return runTask(actions.fetchFoorwebProductsBySubdomain(std::move(v))); }},
        {"/actions/fetchStoreinoProductsByUrl", "url",
         [&](QString v) { return runTask(actions.fetchStoreinoProductsByUrl(std::move(v))); }},
    };
    for (const auto& c : cases) {
        sharedServer().script("GET", c.path, {200, R"([{"title":"Shoe","price":"10"}])"}, 1);
        const auto products = c.run("my shop&x=1 +");
        ASSERT_EQ(products.size(), 1u) << c.path;
        EXPECT_EQ(products[0]["title"], Json("Shoe"));
        const auto sent = sharedServer().requests("GET", c.path);
        EXPECT_EQ(sent[0].query, (Pairs{{c.key, "my shop&x=1 +"}})) << c.path;
        sharedServer().script("GET", c.path, {200, R"({"title":"Shoe"})"}, 1);
        EXPECT_THROW(c.run("h"), JsonReadError) << c.path;
        // A catalogue over 50 MB is refused, not read.
        sharedServer().script("GET", c.path, {200, "[" + std::string((50 << 20) + 1, ' ') + "]"}, 1);
        EXPECT_THROW(c.run("h"), JsonReadError) << c.path;
    }
    sharedServer().script("GET", "/actions/fetchLightfunnelsProductByUrl", {200, R"({"title":"Bag"})"}, 1);
    EXPECT_EQ(runTask(actions.fetchLightfunnelsProductByUrl("https://x.y/p?a=1&b=2")), Json::parse(R"({"title":"Bag"})"));
    EXPECT_EQ(sharedServer().requests("GET", "/actions/fetchLightfunnelsProductByUrl")[0].query,
              (Pairs{{"url", "https://x.y/p?a=1&b=2"}}));
}
