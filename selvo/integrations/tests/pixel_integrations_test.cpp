#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

constexpr std::string_view kFullMeta = R"({
    "id": "main",
    "pixels": [{"name": "Shop pixel", "id": "1234", "key": "SECRET-capi"}, {"id": "5678"}],
    "objective": "initiateCheckout",
    "draftObjective": "none",
    "active": false,
    "metadata": {"catalogId": "c1"},
    "oauth2": {"accessToken": "SECRET-oauth", "tokenType": "Bearer", "expiresIn": 59.9,
               "expiresAt": "2025-01-01T00:00:00Z", "scopes": ["ads_management", "business_management"]},
    "mode": "both",
    "statusRules": [{"id": "r1", "dimension": "deliveryStatus", "equals": "delivered", "metaEvent": "purchase",
                     "tiktokEvent": "placeAnOrder", "metaCustomEvent": null, "tiktokCustomEvent": "Shipped"}]
})";

}  // namespace

TEST(PixelIntegrationsTest, FullMetaIntegrationTravelsInTableOrder)
{
    const auto meta = parseModel<MetaPixelIntegration>(kFullMeta);
    EXPECT_EQ(meta.pixels[1].name, "إسم البكسل");
    EXPECT_EQ(meta.oauth2->expiresIn, 59);
    EXPECT_EQ(meta.statusRules.front().tiktokEvent, TiktokPixelEvent::placeAnOrder);

    const Json out = meta.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "pixels", "objective", "draftObjective", "active",
                                                       "metadata", "oauth2", "mode", "statusRules"}));
    EXPECT_EQ(keysOf(out["oauth2"]),
              (std::vector<std::string>{"accessToken", "tokenType", "expiresIn", "expiresAt", "scopes"}));
    EXPECT_EQ(out["pixels"].at(1).dump(), R"({"name":"إسم البكسل","id":"5678","key":null})");
    EXPECT_EQ(out["statusRules"].at(0).dump(),
              R"({"id":"r1","dimension":"deliveryStatus","equals":"delivered","metaEvent":"purchase",)"
              R"("tiktokEvent":"placeAnOrder","metaCustomEvent":null,"tiktokCustomEvent":"Shipped"})");
    EXPECT_EQ(out["objective"].dump(), R"("initiateCheckout")");
    EXPECT_EQ(out["mode"].dump(), R"("both")");

    const auto again = modelFromJson<MetaPixelIntegration>(out);
    EXPECT_EQ(again, meta);
    EXPECT_EQ(again.hash(), meta.hash());

    const std::string text = meta.toString();
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("MetaPixel(name: Shop pixel, id: 1234, key: ***)"), std::string::npos) << text;
    EXPECT_NE(text.find("mode: PixelReportMode.both"), std::string::npos) << text;
}

TEST(PixelIntegrationsTest, EmptyObjectsTakeEachPlatformsDefaults)
{
    const auto meta = parseModel<MetaPixelIntegration>("{}");
    EXPECT_EQ(meta, MetaPixelIntegration{});
    EXPECT_EQ(meta.id, "default");
    EXPECT_EQ(meta.objective, MetaPixelEvent::purchase);
    EXPECT_EQ(meta.draftObjective, MetaPixelEvent::lead);
    EXPECT_EQ(meta.toJson().dump(),
              R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"lead","active":true,)"
              R"("metadata":{},"oauth2":null,"mode":null,"statusRules":[]})");

    const auto tiktok = parseModel<TiktokPixelIntegration>("{}");
    EXPECT_EQ(tiktok.draftObjective, TiktokPixelEvent::purchase);
    EXPECT_EQ(tiktok.toJson().dump(),
              R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"purchase","active":true,)"
              R"("metadata":{},"mode":null,"statusRules":[]})");

    EXPECT_EQ(parseModel<TiktokPixel>(R"({"id":"t1"})").toJson().dump(),
              R"({"name":"TikTok Pixel","id":"t1","accessToken":null})");
    EXPECT_EQ(parseModel<FacebookMarketingOAuth>(R"({"accessToken":"a"})").toJson().dump(),
              R"({"accessToken":"a","tokenType":"bearer","expiresIn":null,"expiresAt":null,"scopes":[]})");
    const auto rule = parseModel<PixelStatusRule>(R"({"id":"r","dimension":"customStatus","equals":"x"})");
    EXPECT_FALSE(rule.metaEvent.has_value());
    EXPECT_FALSE(rule.tiktokEvent.has_value());
    EXPECT_EQ(parseModel<MetaPixelIntegration>(R"({"objective":"none"})").objective, MetaPixelEvent::none);
}

TEST(PixelIntegrationsTest, TikTokIntegrationMasksItsTokens)
{
    const auto tiktok = parseModel<TiktokPixelIntegration>(
        R"({"id":"t","pixels":[{"name":"P","id":"C1","accessToken":"SECRET-t"}],"objective":"addPaymentInfo",)"
        R"("draftObjective":"none","active":false,"metadata":{"a":1},"mode":"server","statusRules":[]})");
    const Json out = tiktok.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "pixels", "objective", "draftObjective", "active",
                                                       "metadata", "mode", "statusRules"}));
    EXPECT_EQ(modelFromJson<TiktokPixelIntegration>(out), tiktok);
    EXPECT_EQ(tiktok.toString().find("SECRET"), std::string::npos) << tiktok;
}

TEST(PixelIntegrationsTest, MalformedPixelRecordsFailTheWholeRead)
{
    struct Case {
        std::function<void(std::string_view)> read;
        const char* json;
    } cases[] = {
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"objective":"Purchase"})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"draftObjective":"search"})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"mode":"Server"})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"pixels":[{"name":"n"}]})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"pixels":{}})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"oauth2":{"tokenType":"b"}})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); }, R"({"active":"yes"})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); },
         R"({"statusRules":[{"id":"r","dimension":"status","equals":"x"}]})"},
        {[](std::string_view j) { (void)parseModel<MetaPixelIntegration>(j); },
         R"({"statusRules":[{"id":"r","dimension":"orderStatus"}]})"},
        {[](std::string_view j) { (void)parseModel<TiktokPixelIntegration>(j); }, R"({"objective":"lead"})"},
        {[](std::string_view j) { (void)parseModel<TiktokPixelIntegration>(j); }, R"({"pixels":[{"id":null}]})"},
        {[](std::string_view j) { (void)parseModel<TiktokPixelIntegration>(j); },
         R"({"statusRules":[{"id":"r","dimension":"orderStatus","equals":"x","tiktokEvent":"PlaceAnOrder"}]})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(c.json), JsonReadError) << c.json;
}

TEST(PixelIntegrationsTest, AnUnknownEventNamesItselfAndTheSupportedValues)
{
    const auto errorOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const JsonReadError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::string meta = errorOf([] { (void)parseModel<MetaPixelIntegration>(R"({"objective":"signup"})"); });
    EXPECT_NE(meta.find("`signup` is not one of the supported values: none, lead, purchase, viewContent, addToCart, "
                        "initiateCheckout"),
              std::string::npos)
        << meta;
    const std::string tiktok = errorOf([] { (void)parseModel<TiktokPixelIntegration>(R"({"draftObjective":"lead"})"); });
    EXPECT_NE(tiktok.find("`lead` is not one of the supported values: none, viewContent, addToWishlist, search, "
                          "addPaymentInfo, addToCart, initiateCheckout, placeAnOrder, completeRegistration, purchase"),
              std::string::npos)
        << tiktok;
}

TEST(PixelIntegrationsTest, CopyWithReplacesTheRulesAndKeepsTheRest)
{
    const auto meta = parseModel<MetaPixelIntegration>(kFullMeta);
    const auto noRules = meta.copyWith([](MetaPixelIntegration& m) { m.statusRules = {}; });
    EXPECT_TRUE(noRules.statusRules.empty());
    EXPECT_EQ(noRules.oauth2, meta.oauth2);
    EXPECT_EQ(meta.statusRules.size(), 1u);
    const auto signedOut = meta.copyWith([](MetaPixelIntegration& m) {
        m.oauth2.reset();
        m.mode.reset();
    });
    EXPECT_EQ(signedOut.toJson()["oauth2"].dump(), "null");
    EXPECT_EQ(signedOut.toJson()["mode"].dump(), "null");
    EXPECT_EQ(enumText(PixelStatusRulesPlatform::tiktok), "PixelStatusRulesPlatform.tiktok");
}

}  // namespace selvo
