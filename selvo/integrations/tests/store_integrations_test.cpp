#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/integrations/store_integrations.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

const std::vector<std::string> kKeys = {
    "metadata", "metaPixel",  "tiktokPixel",     "googleAnalytics", "googleTags", "clarity",  "ai",
    "yalidine", "ecotrack",   "ecomanager",      "procolis",        "noest",      "orderdz",  "zimou",
    "zrexpress", "mdmExpress", "maystroDelivery", "googleSheet",     "webhooks",   "security", "customFields",
    "payment",  "dispatcher", "sms",             "telegram"};

StoreIntegrations fromStore(std::string_view text)
{
    model::ParserLease lease;
    return StoreIntegrations::fromStoreJson(lease.parse(text));
}

using selvo::testing::keysOf;

// Every member connected; credentials begin with "SECRET".
constexpr std::string_view kFull = R"({
    "metadata": {"m": 1},
    "metaPixel": {"pixels": [{"id": "p1", "key": "SECRET-1"}]},
    "tiktokPixel": {"pixels": [{"id": "t1", "accessToken": "SECRET-2"}]},
    "googleAnalytics": {"id": "G-1", "active": true},
    "googleTags": {"key": "SECRET-3"},
    "clarity": {"trackingCode": "c1", "apiKey": "SECRET-4"},
    "ai": {"apiKey": "SECRET-5"},
    "yalidine": {"id": "SECRET-6", "token": "SECRET-7", "metadata": {"webhook_secret": "SECRET-8"}},
    "ecotrack": {"baseUrl": "https://e", "token": "SECRET-9"},
    "ecomanager": {"baseUrl": "https://m", "token": "SECRET-10"},
    "procolis": {"key": "SECRET-11", "token": "SECRET-12"},
    "noest": {"guid": "SECRET-13", "token": "SECRET-14"},
    "orderdz": {"token": "SECRET-15"},
    "zimou": {"id": "default", "apiKey": "SECRET-16"},
    "zrexpress": {"id": "1", "apiKey": "SECRET-17", "tenantId": "t", "webhookSecret": "SECRET-18"},
    "mdmExpress": {"id": "1", "mdmStoreId": "s", "bearerToken": "SECRET-19"},
    "maystroDelivery": {"token": "SECRET-20"},
    "googleSheet": {"id": "sheet", "oauth2": {"refresh_token": "SECRET-21"}, "columns": []},
    "webhooks": {"webhooks": [{"id": "w", "name": "n", "url": "u", "secret": "SECRET-22"}]},
    "security": {"active": true},
    "customFields": {"fields": [{"id": "f", "label": "Size", "type": "text"}]},
    "payment": {"methods": [{"id": "stripe", "name": "Stripe", "apiKey": "SECRET-23"}]},
    "dispatcher": {"strategy": {"type": "roundRobin"}},
    "sms": {"provider": "x"},
    "telegram": {"chat": {"id": [1, 2]}}
})";

}  // namespace

TEST(StoreIntegrationsTest, EveryMemberTravelsInTableOrderAndReadsBackEqual)
{
    const auto integrations = parseModel<StoreIntegrations>(kFull);
    const Json out = integrations.toJson();
    EXPECT_EQ(keysOf(out), kKeys);
    for (const auto& key : kKeys)
        EXPECT_FALSE(out[key].isNull()) << key;
    const auto again = modelFromJson<StoreIntegrations>(out);
    EXPECT_EQ(again, integrations);
    EXPECT_EQ(again.hash(), integrations.hash());
    EXPECT_EQ(modelFromJson<StoreIntegrations>(integrations.toStoreJson()), integrations);

    const std::string text = integrations.toString();
    EXPECT_EQ(text.rfind("StoreIntegrations(metadata: ", 0), 0u) << text;
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
}

TEST(StoreIntegrationsTest, EmptyRecordWritesNullMembersAndEmptyMaps)
{
    const auto empty = parseModel<StoreIntegrations>("{}");
    EXPECT_EQ(empty, StoreIntegrations{});
    const Json out = empty.toJson();
    EXPECT_EQ(keysOf(out), kKeys);
    for (std::size_t i = 1; i + 2 < kKeys.size(); ++i)
        EXPECT_TRUE(out[kKeys[i]].isNull()) << kKeys[i];
    for (const char* map : {"metadata", "sms", "telegram"})
        EXPECT_EQ(out[map].dump(), "{}") << map;
    EXPECT_EQ(empty.toStoreJson().dump(), R"({"metadata":{},"sms":{},"telegram":{}})");

    const auto nulls = parseModel<StoreIntegrations>(R"({"metaPixel":null,"sms":null,"unknown":5})");
    EXPECT_EQ(nulls, StoreIntegrations{});
}

TEST(StoreIntegrationsTest, StrictReaderHandsEmptyObjectsToTheMembers)
{
    const auto strict = parseModel<StoreIntegrations>(R"({"metaPixel":{},"googleSheet":{}})");
    EXPECT_EQ(strict.metaPixel, MetaPixelIntegration{});
    EXPECT_EQ(strict.googleSheet->columns.size(), 22u);
    const char* failing[] = {
        R"({"clarity":{}})",      R"({"googleTags":{}})",    R"({"yalidine":{}})",
        R"({"mdmExpress":{}})",   R"({"googleSheet":[]})",   R"({"metaPixel":"x"})",
        R"({"sms":[]})",          R"({"payment":true})",     R"({"dispatcher":{"strategy":{"type":"x"}}})",
        "[]",
    };
    for (const char* json : failing)
        EXPECT_THROW((void)parseModel<StoreIntegrations>(json), JsonReadError) << json;
}

TEST(StoreIntegrationsTest, StoreReaderTakesAnEmptyObjectAsNotConnected)
{
    // Every key, clarity and mdmExpress included: their readers would refuse {}.
    for (const auto& key : kKeys) {
        const std::string json = R"({")" + key + R"(":{}})";
        StoreIntegrations read;
        ASSERT_NO_THROW(read = fromStore(json)) << json;
        EXPECT_EQ(read, StoreIntegrations{}) << json;
    }
    const auto full = fromStore(kFull);
    EXPECT_EQ(full, parseModel<StoreIntegrations>(kFull));
    // Other shapes still fail.
    for (const char* json : {R"({"clarity":{"apiKey":"k"}})", R"({"googleSheet":[]})", R"({"ai":"on"})", "5"})
        EXPECT_THROW((void)fromStore(json), JsonReadError) << json;
}

TEST(StoreIntegrationsTest, CopyWithReplacesOneMemberAndEqualityIsDeep)
{
    const auto integrations = parseModel<StoreIntegrations>(kFull);
    EXPECT_EQ(integrations.copyWith([](StoreIntegrations&) {}), integrations);
    const auto noClarity = integrations.copyWith([](StoreIntegrations& i) { i.clarity.reset(); });
    EXPECT_FALSE(noClarity.clarity.has_value());
    EXPECT_TRUE(integrations.clarity.has_value());
    EXPECT_EQ(noClarity.copyWith([&](StoreIntegrations& i) { i.clarity = integrations.clarity; }), integrations);
    EXPECT_FALSE(noClarity.toStoreJson().contains("clarity"));

    EXPECT_EQ(parseModel<StoreIntegrations>(R"({"metadata":{"a":1,"b":2}})"),
              parseModel<StoreIntegrations>(R"({"metadata":{"b":2,"a":1}})"));
    EXPECT_NE(parseModel<StoreIntegrations>(R"({"telegram":{"c":{"id":[1,2]}}})"),
              parseModel<StoreIntegrations>(R"({"telegram":{"c":{"id":[1,3]}}})"));
}

}  // namespace selvo
