#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/integrations/ecomanager_delivery_integration.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/integrations/maystro_delivery_integration.h"
#include "selvo/integrations/mdm_express_delivery_integration.h"
#include "selvo/integrations/noest_delivery_integration.h"
#include "selvo/integrations/orderdz_delivery_integration.h"
#include "selvo/integrations/procolis_delivery_integration.h"
#include "selvo/integrations/yalidine_delivery_integration.h"
#include "selvo/integrations/zimou_express_delivery_integration.h"
#include "selvo/integrations/zrexpress_delivery_integration.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

// Reads a record, writes it, reads the written form back: the two records must be
// equal (hash included). Returns the written object and the text form.
struct Trip {
    Json written;
    std::string text;
};

template <class T>
Trip roundTrip(std::string_view json)
{
    const T record = parseModel<T>(json);
    const Json written = record.toJson();
    const T again = modelFromJson<T>(written);
    EXPECT_EQ(again, record) << json;
    EXPECT_EQ(again.hash(), record.hash()) << json;
    return {written, record.toString()};
}

struct FullRecord {
    const char* name;
    std::function<Trip(std::string_view)> trip;
    std::function<void(std::string_view)> read;
    // Every field set; credentials hold texts beginning with "SECRET".
    const char* json;
    std::vector<std::string> keys;
};

template <class T>
FullRecord full(const char* name, const char* json, std::vector<std::string> keys)
{
    return {name, &roundTrip<T>, [](std::string_view text) { (void)parseModel<T>(text); }, json, std::move(keys)};
}

const std::vector<FullRecord>& fullRecords()
{
    static const std::vector<FullRecord> records = {
        full<YalidineDeliveryIntegration>(
            "yalidine",
            R"({"id":"SECRET-app","token":"SECRET-key","agent":"guepex","active":false,"autoSend":true,)"
            R"("forceFreeShipping":true,"metadata":{"state":"16","webhook_secret":"SECRET-hook"}})",
            {"id", "token", "agent", "active", "autoSend", "forceFreeShipping", "metadata"}),
        full<EcotrackDeliveryIntegration>(
            "ecotrack",
            R"({"baseUrl":"https://x.ecotrack.dz","token":"SECRET-t","active":false,)"
            R"("metadata":{"autoSync":true,"parcelStock":false}})",
            {"baseUrl", "token", "active", "metadata"}),
        full<EcomanagerDeliveryIntegration>(
            "ecomanager",
            R"({"baseUrl":"https://shop.ecomanager.dz","token":"SECRET-t","active":true,"autoSend":false,)"
            R"("metadata":{"a":1}})",
            {"baseUrl", "token", "active", "autoSend", "metadata"}),
        full<ProcolisDeliveryIntegration>(
            "procolis", R"({"key":"SECRET-k","token":"SECRET-t","active":false,"metadata":{"a":[1,2]}})",
            {"key", "token", "active", "metadata"}),
        full<NoestDeliveryIntegration>(
            "noest", R"({"guid":"SECRET-g","token":"SECRET-t","active":true,"metadata":{}})",
            {"guid", "token", "active", "metadata"}),
        full<OrderdzDeliveryIntegration>(
            "orderdz",
            R"({"url":"https://api.orderdz.com","token":"SECRET-t","active":true,"autoSend":true,"metadata":{}})",
            {"url", "token", "active", "autoSend", "metadata"}),
        full<ZimouExpressDeliveryIntegration>(
            "zimou",
            R"({"id":"default","apiKey":"SECRET-k","active":true,"silentMode":true,"autoSend":false,"metadata":{}})",
            {"id", "apiKey", "active", "silentMode", "autoSend", "metadata"}),
        full<ZrexpressDeliveryIntegration>(
            "zrexpress",
            R"({"id":"1717171717171","apiKey":"SECRET-k","tenantId":"0b5e0c4e-1f7a-4c55-9d53-2f4a3b1c9e10",)"
            R"("webhookSecret":"SECRET-w","active":true,"silentMode":true,"autoSend":true,"metadata":{}})",
            {"id", "apiKey", "tenantId", "webhookSecret", "active", "silentMode", "autoSend", "metadata"}),
        full<MdmExpressDeliveryIntegration>(
            "mdmExpress",
            R"({"id":"1717171717171","apiKey":"SECRET-k","bearerToken":"SECRET-b","mdmStoreId":"st-1",)"
            R"("mdmSellerId":"se-1","webhookSecret":"SECRET-w","active":false,"silentMode":true,"autoSend":true,)"
            R"("metadata":{"x":null}})",
            {"id", "apiKey", "bearerToken", "mdmStoreId", "mdmSellerId", "webhookSecret", "active", "silentMode",
             "autoSend", "metadata"}),
        full<MaystroDeliveryIntegration>(
            "maystroDelivery",
            R"({"token":"SECRET-t","baseUrl":"https://b.maystro-delivery.com","webhookSecret":"SECRET-w",)"
            R"("active":true,"autoSend":true,"metadata":{}})",
            {"token", "baseUrl", "webhookSecret", "active", "autoSend", "metadata"}),
    };
    return records;
}

}  // namespace

TEST(CourierIntegrationsTest, EveryFieldTravelsInTableOrderAndReadsBackEqual)
{
    for (const auto& record : fullRecords()) {
        const Trip trip = record.trip(record.json);
        EXPECT_EQ(keysOf(trip.written), record.keys) << record.name;
        EXPECT_EQ(trip.written, Json::parse(record.json)) << record.name;
    }
}

TEST(CourierIntegrationsTest, TextFormMasksEveryCredential)
{
    for (const auto& record : fullRecords()) {
        const std::string text = record.trip(record.json).text;
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_NE(text.find("***"), std::string::npos) << text;
    }
    // A missing optional credential shows as null, not as a mask.
    const auto mdm = parseModel<MdmExpressDeliveryIntegration>(R"({"id":"1","mdmStoreId":"s","bearerToken":"b"})");
    EXPECT_NE(mdm.toString().find("apiKey: null, bearerToken: ***"), std::string::npos) << mdm;
}

TEST(CourierIntegrationsTest, YalidineWithOnlyCredentialsTakesTheDefaults)
{
    const auto yalidine = parseModel<YalidineDeliveryIntegration>(R"({"id":"app","token":"key"})");
    EXPECT_EQ(yalidine, (YalidineDeliveryIntegration{.id = "app", .token = "key"}));
    EXPECT_EQ(yalidine.toJson().dump(),
              R"({"id":"app","token":"key","agent":"yalidine","active":true,"autoSend":false,)"
              R"("forceFreeShipping":false,"metadata":{}})");

    EXPECT_EQ(parseModel<YalidineDeliveryIntegration>(R"({"id":"a","token":"k","agent":"guepex"})").agent,
              YalidineAgent::guepex);
    EXPECT_EQ(enumText(YalidineAgent::guepex), "YalidineAgent.guepex");
    for (const char* agent : {R"("GuepEX")", R"("Yalidine")", R"("")", "1"}) {
        const std::string json = std::string(R"({"id":"a","token":"k","agent":)") + agent + "}";
        EXPECT_THROW((void)parseModel<YalidineDeliveryIntegration>(json), JsonReadError) << json;
    }
}

TEST(CourierIntegrationsTest, OnlyEcomanagerSendsAutomaticallyByDefault)
{
    EXPECT_TRUE(parseModel<EcomanagerDeliveryIntegration>(R"({"baseUrl":"u","token":"t"})").autoSend);
    EXPECT_FALSE(parseModel<EcomanagerDeliveryIntegration>(R"({"baseUrl":"u","token":"t","autoSend":false})").autoSend);
    EXPECT_FALSE(parseModel<YalidineDeliveryIntegration>(R"({"id":"a","token":"t","autoSend":null})").autoSend);
    EXPECT_FALSE(parseModel<MaystroDeliveryIntegration>(R"({"token":"t"})").autoSend);
    EXPECT_FALSE(parseModel<MdmExpressDeliveryIntegration>(R"({"id":"1","mdmStoreId":"s"})").autoSend);
    EXPECT_FALSE(parseModel<OrderdzDeliveryIntegration>(R"({"token":"t"})").autoSend);
    EXPECT_FALSE(parseModel<ZimouExpressDeliveryIntegration>(R"({"id":"default","apiKey":"k"})").autoSend);
    EXPECT_FALSE(parseModel<ZrexpressDeliveryIntegration>(R"({"id":"1","apiKey":"k","tenantId":"t"})").autoSend);
}

TEST(CourierIntegrationsTest, OptionalTextsTravelAsExplicitNull)
{
    const auto orderdz = parseModel<OrderdzDeliveryIntegration>(R"({"token":"t"})");
    EXPECT_FALSE(orderdz.url.has_value());
    EXPECT_EQ(orderdz.toJson().dump(), R"({"url":null,"token":"t","active":true,"autoSend":false,"metadata":{}})");

    const auto mdm = parseModel<MdmExpressDeliveryIntegration>(R"({"id":"1","bearerToken":"b","mdmStoreId":"s"})");
    EXPECT_EQ(mdm.bearerToken, "b");
    EXPECT_TRUE(mdm.toJson()["apiKey"].isNull());
    EXPECT_TRUE(mdm.toJson().contains("apiKey"));
}

TEST(CourierIntegrationsTest, MalformedRecordsFailTheWholeRead)
{
    struct Case {
        std::function<void(std::string_view)> read;
        const char* json;
    } cases[] = {
        {fullRecords()[0].read, R"({"id":"a"})"},
        {fullRecords()[0].read, R"({"id":"a","token":null})"},
        {fullRecords()[0].read, R"({"id":1,"token":"t"})"},
        {fullRecords()[0].read, R"({"id":"a","token":"t","active":"true"})"},
        {fullRecords()[0].read, R"({"id":"a","token":"t","metadata":[]})"},
        {fullRecords()[1].read, R"({"token":"t"})"},
        {fullRecords()[1].read, R"({"baseUrl":"u","token":"t","active":1})"},
        {fullRecords()[2].read, R"({"baseUrl":"u"})"},
        {fullRecords()[3].read, R"({"token":"t"})"},
        {fullRecords()[4].read, R"({"guid":"g"})"},
        {fullRecords()[5].read, R"({"url":"u"})"},
        {fullRecords()[5].read, R"({"url":7,"token":"t"})"},
        {fullRecords()[6].read, R"({"apiKey":"k"})"},
        {fullRecords()[7].read, R"({"id":"1","apiKey":"k"})"},
        {fullRecords()[7].read, R"({"id":"1","apiKey":"k","tenantId":"t","webhookSecret":false})"},
        {fullRecords()[8].read, R"({"id":"1","apiKey":"k"})"},
        {fullRecords()[9].read, R"({"baseUrl":"u"})"},
        {fullRecords()[9].read, "[]"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(c.json), JsonReadError) << c.json;
}

TEST(CourierIntegrationsTest, ParcelStockFieldIsOffOnlyForAnExplicitFalse)
{
    struct Case {
        const char* metadata;
        bool enabled;
    } cases[] = {
        {R"({"parcelStock":false})", false}, {"{}", true},  {R"({"parcelStock":null})", true},
        {R"({"parcelStock":"false"})", true}, {R"({"parcelStock":true})", true}, {R"({"parcelStock":0})", true},
        {"null", true},
    };
    for (const auto& c : cases) {
        const auto ecotrack = parseModel<EcotrackDeliveryIntegration>(
            std::string(R"({"baseUrl":"u","token":"t","metadata":)") + c.metadata + "}");
        EXPECT_EQ(ecotrack.parcelStockFieldEnabled(), c.enabled) << c.metadata;
    }
}

TEST(CourierIntegrationsTest, MetadataComparesDeeplyIgnoringKeyOrderButNotListOrder)
{
    const auto noest = [](const char* metadata) {
        return parseModel<NoestDeliveryIntegration>(std::string(R"({"guid":"g","token":"t","metadata":)") + metadata
                                                    + "}");
    };
    EXPECT_EQ(noest(R"({"a":1,"b":{"c":2}})"), noest(R"({"b":{"c":2},"a":1})"));
    EXPECT_EQ(noest(R"({"a":1,"b":{"c":2}})").hash(), noest(R"({"b":{"c":2},"a":1})").hash());
    EXPECT_NE(noest(R"({"l":[1,2]})"), noest(R"({"l":[2,1]})"));
    EXPECT_NE(noest(R"({"a":1})"), noest(R"({"a":1.5})"));
}

}  // namespace selvo
