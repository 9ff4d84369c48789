#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/integrations/custom_field.h"
#include "selvo/integrations/google_sheets_column.h"
#include "selvo/integrations/pixel_events.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

using selvo::testing::keysOf;

TEST(CustomFieldTest, MinimalFieldTakesDefaultsAndWritesAllKeys)
{
    const auto field = parseModel<CustomField>(R"({"id":"f1","label":"Delivery day","type":"date"})");
    EXPECT_EQ(field.type, CustomFieldType::date);
    EXPECT_FALSE(field.required);
    EXPECT_FALSE(field.multiple);
    EXPECT_FALSE(field.minCount);
    EXPECT_EQ(field.order, 0);
    EXPECT_TRUE(field.active);
    EXPECT_EQ(field.toJson().dump(),
              R"({"id":"f1","label":"Delivery day","type":"date","required":false,"multiple":false,)"
              R"("minCount":null,"maxCount":null,"placeholder":null,"helpText":null,"regexPattern":null,)"
              R"("defaultValue":null,"order":0,"active":true,"metadata":{}})");
}

TEST(CustomFieldTest, FullFieldRoundTripsWithIntegersTruncated)
{
    const auto field = parseModel<CustomField>(R"({"id":"f2","label":"Photos","type":"image","required":true,
        "multiple":true,"minCount":2.9,"maxCount":5,"placeholder":"p","helpText":"h","regexPattern":"^x$",
        "defaultValue":{"urls":["a",{"b":1}]},"order":-1.5,"active":false,"metadata":{"k":[1,2]}})");
    EXPECT_EQ(field.minCount, 2);
    EXPECT_EQ(field.order, -1);
    EXPECT_EQ(keysOf(field.toJson()),
              (std::vector<std::string>{"id", "label", "type", "required", "multiple", "minCount", "maxCount",
                                        "placeholder", "helpText", "regexPattern", "defaultValue", "order",
                                        "active", "metadata"}));
    EXPECT_EQ(field.toJson()["defaultValue"].dump(), R"({"urls":["a",{"b":1}]})");
    const auto again = modelFromJson<CustomField>(field.toJson());
    EXPECT_EQ(again, field);
    EXPECT_EQ(again.hash(), field.hash());

    const auto other = modelFromJson<CustomField>(field.toJson().with("defaultValue", Json::parse(R"({"urls":["a",{"b":2}]})")));
    EXPECT_NE(other, field);
}

TEST(CustomFieldTest, MalformedFieldsFail)
{
    const char* cases[] = {
        R"({"label":"L","type":"text"})",
        R"({"id":"f","type":"text"})",
        R"({"id":"f","label":"L"})",
        R"({"id":"f","label":"L","type":null})",
        R"({"id":"f","label":"L","type":"Text"})",
        R"({"id":"f","label":"L","type":"number"})",
        R"({"id":"f","label":"L","type":"text","required":"yes"})",
        R"({"id":"f","label":"L","type":"text","placeholder":5})",
        R"({"id":"f","label":"L","type":"text","order":"1"})",
        R"({"id":"f","label":"L","type":"text","metadata":[]})",
    };
    for (const char* text : cases)
        EXPECT_THROW((void)parseModel<CustomField>(text), JsonReadError) << text;
}

TEST(GoogleSheetsColumnTest, ReadsWritesAndComparesDefaultValueDeeply)
{
    const auto column = parseModel<GoogleSheetsColumn>(R"({"defaultValue":[1,{"a":"b"}],"enabled":true,"name":"N"})");
    EXPECT_EQ(column.toJson().dump(), R"({"field":null,"name":"N","enabled":true,"defaultValue":[1,{"a":"b"}]})");
    EXPECT_EQ(modelFromJson<GoogleSheetsColumn>(column.toJson()), column);
    EXPECT_NE(parseModel<GoogleSheetsColumn>(R"({"defaultValue":[1,{"a":"c"}],"enabled":true,"name":"N"})"), column);

    for (const char* text : {R"({"enabled":true})", R"({"name":"N"})", R"({"name":"N","enabled":null})",
                             R"({"name":"N","enabled":true,"field":1})"})
        EXPECT_THROW((void)parseModel<GoogleSheetsColumn>(text), JsonReadError) << text;
}

TEST(GoogleSheetsColumnTest, DefaultColumnsAreTheTwentyTwoEnabledOrderFields)
{
    const auto& columns = defaultGoogleSheetsColumns();
    ASSERT_EQ(columns.size(), 22u);
    EXPECT_EQ(columns.front().field, "id");
    EXPECT_EQ(columns.front().name, "معرف الطلب");
    EXPECT_EQ(columns[10].field, "skus");
    EXPECT_EQ(columns.back().field, "link");
    EXPECT_EQ(columns.back().name, "رابط");
    for (const auto& column : columns) {
        EXPECT_TRUE(column.enabled);
        EXPECT_TRUE(column.defaultValue.isNull());
    }
}

TEST(PixelEventsTest, WireStringsAreExactAndPlatformNamesCapitalised)
{
    EXPECT_EQ(enumFromWire<MetaPixelEvent>("none"), MetaPixelEvent::none);
    EXPECT_EQ(enumFromWire<MetaPixelEvent>("initiateCheckout"), MetaPixelEvent::initiateCheckout);
    EXPECT_FALSE(enumFromWire<MetaPixelEvent>("Purchase"));
    EXPECT_FALSE(enumFromWire<MetaPixelEvent>("placeAnOrder"));
    EXPECT_EQ(wireString(TiktokPixelEvent::placeAnOrder), "placeAnOrder");
    EXPECT_EQ(platformEventName(TiktokPixelEvent::placeAnOrder), "PlaceAnOrder");
    EXPECT_EQ(platformEventName(TiktokPixelEvent::completeRegistration), "CompleteRegistration");
    EXPECT_EQ(platformEventName(TiktokPixelEvent::purchase), "Purchase");
    EXPECT_EQ(platformEventName(MetaPixelEvent::viewContent), "ViewContent");
    EXPECT_EQ(platformEventName(MetaPixelEvent::none), "None");
    EXPECT_EQ(enumText(TiktokPixelEvent::addToWishlist), "TiktokPixelEvent.addToWishlist");
    EXPECT_EQ(enumValues<TiktokPixelEvent>().size(), 10u);
}

}  // namespace selvo
