#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/embadded_address.h"
#include "selvo/stores/embadded_contact.h"
#include "selvo/stores/store_action.h"
#include "selvo/stores/store_banner.h"
#include "selvo/stores/store_decoration.h"
#include "selvo/stores/store_domain.h"
#include "selvo/stores/store_summary.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

// Reads `text` as M, writes it, checks the key list and that the written object
// reads back into an equal record.
template <class M>
Json presenceRoundTrip(std::string_view text, const std::vector<std::string>& keys)
{
    const M value = parseModel<M>(text);
    const Json out = value.toJson();
    EXPECT_EQ(keysOf(out), keys) << M::typeName;
    const M again = modelFromJson<M>(out);
    EXPECT_EQ(again, value) << M::typeName;
    EXPECT_EQ(again.hash(), value.hash()) << M::typeName;
    return out;
}

}  // namespace

TEST(StorePresenceTest, FullRecordsWriteEveryKeyAndReadBackEqual)
{
    const Json decoration = presenceRoundTrip<StoreDecoration>(
        R"({"primary":1,"onPrimary":2,"primaryDark":3,"onPrimaryDark":4,"secondary":5,"onSecondary":6,)"
        R"("secondaryDark":7,"onSecondaryDark":8,"useLogoDarkFilter":false,"showStoreLogoInHeader":true,)"
        R"("logoFullHeight":false,"showStoreNameInHeader":true,"metadata":{"k":1},"theme":{"radius":8}})",
        {"primary", "onPrimary", "primaryDark", "onPrimaryDark", "secondary", "onSecondary", "secondaryDark",
         "onSecondaryDark", "useLogoDarkFilter", "showStoreLogoInHeader", "logoFullHeight", "showStoreNameInHeader",
         "metadata", "theme"});
    EXPECT_EQ(decoration["theme"].dump(), R"({"radius":8})");
    presenceRoundTrip<StoreBanner>(R"({"title":"Sale","url":"https://x.dz","enabled":true,"metadata":{"a":"b"}})",
                           {"title", "url", "enabled", "metadata"});
    presenceRoundTrip<StoreAction>(R"({"label":"Write us","url":"https://wa.me/213","type":"whatsapp"})",
                           {"label", "url", "type"});
    const Json domain = presenceRoundTrip<StoreDomain>(
        R"({"name":"shop.dz","verifiedAt":"2024-03-01T10:00:00Z","metadata":{"dns":"ok"}})",
        {"name", "verifiedAt", "metadata"});
    EXPECT_EQ(domain["verifiedAt"].dump(), R"("2024-03-01T10:00:00.000Z")");
    const Json address = presenceRoundTrip<EmbaddedAddress>(
        R"({"city":"Oran","state":"Oran","country":"DZ","street":"1 rue X","zip":"31000",)"
        R"("location":{"geohash":"sn1","lat":35.7,"long":-0.6},"metadata":{"floor":2}})",
        {"city", "state", "country", "street", "zip", "location", "metadata"});
    EXPECT_EQ(keysOf(address["location"]), (std::vector<std::string>{"geohash", "lat", "long"}));
    presenceRoundTrip<EmbaddedContact>(R"({"name":"Sales","type":"email","value":"sales@shop.dz","metadata":{"x":1}})",
                               {"name", "type", "value", "metadata"});

    const auto text = parseModel<EmbaddedAddress>(R"({"location":{"lat":1,"long":2}})").toString();
    EXPECT_EQ(text.rfind("EmbaddedAddress(city: null, ", 0), 0u) << text;
    EXPECT_NE(text.find("location: EmbaddedLocation(geohash: null, lat: 1.0, long: 2.0)"), std::string::npos) << text;
}

TEST(StorePresenceTest, EmptyDecorationTakesTheDefaults)
{
    const StoreDecoration decoration = parseModel<StoreDecoration>("{}");
    EXPECT_EQ(decoration, StoreDecoration{});
    EXPECT_EQ(decoration.primary, 0xFF4CAF50);
    EXPECT_EQ(decoration.onPrimary, 0xFFFFFFFF);
    EXPECT_EQ(decoration.primaryDark, 0xFF69F0AE);
    EXPECT_EQ(decoration.onPrimaryDark, 0xFF000000);
    EXPECT_EQ(decoration.secondary, 0xFFFF9800);
    EXPECT_EQ(decoration.onSecondary, 0xFFFFFFFF);
    EXPECT_EQ(decoration.secondaryDark, 0xFFFFAB40);
    EXPECT_EQ(decoration.onSecondaryDark, 0xFF000000);
    EXPECT_TRUE(decoration.useLogoDarkFilter);
    EXPECT_FALSE(decoration.showStoreLogoInHeader || decoration.logoFullHeight || decoration.showStoreNameInHeader);
    EXPECT_TRUE(decoration.metadata.empty());
    EXPECT_FALSE(decoration.theme);
    EXPECT_EQ(decoration.toJson().dump(),
              R"({"primary":4283215696,"onPrimary":4294967295,"primaryDark":4285132974,"onPrimaryDark":4278190080,)"
              R"("secondary":4294940672,"onSecondary":4294967295,"secondaryDark":4294945600,)"
              R"("onSecondaryDark":4278190080,"useLogoDarkFilter":true,"showStoreLogoInHeader":null,)"
              R"("logoFullHeight":null,"showStoreNameInHeader":null,"metadata":{},"theme":null})");

    // Null colours take the defaults too; a real colour keeps its integer part; an empty theme stays an object.
    const auto read = parseModel<StoreDecoration>(R"({"primary":null,"secondary":4294940672.9,"theme":{}})");
    EXPECT_EQ(read.primary, 0xFF4CAF50);
    EXPECT_EQ(read.secondary, 0xFFFF9800);
    ASSERT_TRUE(read.theme);
    EXPECT_EQ(read.toJson()["theme"].dump(), "{}");
}

TEST(StorePresenceTest, SmallRecordsReadWithTheirDefaults)
{
    const auto banner = parseModel<StoreBanner>(R"({"title":"Sale"})");
    EXPECT_FALSE(banner.enabled);
    EXPECT_FALSE(banner.url);
    EXPECT_TRUE(banner.metadata.empty());

    const auto address = parseModel<EmbaddedAddress>("{}");
    EXPECT_EQ(address, EmbaddedAddress{});
    EXPECT_EQ(address.toJson().dump(),
              R"({"city":null,"state":null,"country":null,"street":null,"zip":null,"location":null,"metadata":{}})");

    const auto located = parseModel<EmbaddedAddress>(R"({"location":{"lat":36,"long":3}})");
    EXPECT_EQ(located.location->lat, 36.0);
    EXPECT_EQ(located.toJson()["location"].dump(), R"({"geohash":null,"lat":36.0,"long":3.0})");

    const auto other = parseModel<EmbaddedContact>(R"({"type":"other","value":"https://linktr.ee/shop"})");
    EXPECT_EQ(other.type, EmbaddedContactType::other);
    EXPECT_EQ(parseModel<StoreDomain>(R"({"name":"shop.dz"})").verifiedAt, std::nullopt);
}

TEST(StorePresenceTest, MalformedRecordsFailToRead)
{
    const std::pair<std::function<void(std::string_view)>, const char*> cases[] = {
        {[](std::string_view t) { (void)parseModel<StoreDecoration>(t); }, R"({"primary":"#4CAF50"})"},
        {[](std::string_view t) { (void)parseModel<StoreDecoration>(t); }, R"({"useLogoDarkFilter":1})"},
        {[](std::string_view t) { (void)parseModel<StoreDecoration>(t); }, R"({"theme":[]})"},
        {[](std::string_view t) { (void)parseModel<StoreDecoration>(t); }, R"([])"},
        {[](std::string_view t) { (void)parseModel<StoreBanner>(t); }, R"({})"},
        {[](std::string_view t) { (void)parseModel<StoreBanner>(t); }, R"({"title":3})"},
        {[](std::string_view t) { (void)parseModel<StoreAction>(t); }, R"({"label":"a","url":"b"})"},
        {[](std::string_view t) { (void)parseModel<StoreAction>(t); }, R"({"label":"a","url":"b","type":"sms"})"},
        {[](std::string_view t) { (void)parseModel<StoreDomain>(t); }, R"({"name":"a","verifiedAt":"soon"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedAddress>(t); }, R"({"zip":31000})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedAddress>(t); }, R"({"location":{"lat":1}})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedAddress>(t); }, R"({"location":{"lat":"1","long":2}})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedAddress>(t); }, R"({"location":"36,3"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedContact>(t); }, R"({"type":"sms","value":"0555"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedContact>(t); }, R"({"type":"Phone","value":"0555"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedContact>(t); }, R"({"value":"0555"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedContact>(t); }, R"({"type":"phone"})"},
        {[](std::string_view t) { (void)parseModel<EmbaddedContact>(t); }, R"({"type":"phone","value":555})"},
    };
    for (const auto& [read, text] : cases)
        EXPECT_THROW(read(text), JsonReadError) << text;

    try {
        (void)parseModel<EmbaddedContact>(R"({"type":"sms","value":"0555"})");
        ADD_FAILURE() << "an unknown contact type was read";
    } catch (const JsonReadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("`sms` is not one of the supported values: "), std::string::npos) << message;
        EXPECT_NE(message.find("phone, email, facebook"), std::string::npos) << message;
    }
}

TEST(StorePresenceTest, SummaryNeedsEveryCount)
{
    constexpr std::string_view kSummary = R"({"orders":{"total":10,"draft":0,"pending":3.0,"review":1,)"
                                          R"("processing":2,"accepted":1,"completed":2,"cancelled":1}})";
    const StoreSummary summary = parseModel<StoreSummary>(kSummary);
    EXPECT_EQ(summary.orders.pending, 3);
    const Json out = summary.toJson();
    EXPECT_EQ(keysOf(out["orders"]), (std::vector<std::string>{"total", "draft", "pending", "review", "processing",
                                                               "accepted", "completed", "cancelled"}));
    EXPECT_EQ(out["orders"]["pending"].dump(), "3");
    EXPECT_EQ(modelFromJson<StoreSummary>(out), summary);
    EXPECT_EQ(summary.orders.toString().rfind("StoreOrdersSummary(total: 10, draft: 0, pending: 3", 0), 0u);

    for (const char* count : {"total", "draft", "pending", "review", "processing", "accepted", "completed",
                              "cancelled"}) {
        OrderedJson missing = *Json::parse(kSummary);
        missing["orders"].erase(count);
        EXPECT_THROW((void)parseModel<StoreSummary>(missing.dump()), JsonReadError) << count;
        OrderedJson wrong = *Json::parse(kSummary);
        wrong["orders"][count] = "3";
        EXPECT_THROW((void)parseModel<StoreSummary>(wrong.dump()), JsonReadError) << count;
    }
    EXPECT_THROW((void)parseModel<StoreSummary>("{}"), JsonReadError);
    EXPECT_THROW((void)parseModel<StoreSummary>(R"({"orders":[]})"), JsonReadError);
}

}  // namespace selvo
