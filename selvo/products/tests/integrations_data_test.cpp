#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/integrations_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace selvo {

TEST(IntegrationsDataTest, EmptyObjectGivesFiveExplicitNulls)
{
    const auto data = parseModel<IntegrationsData>("{}");
    EXPECT_EQ(data, IntegrationsData{});
    EXPECT_EQ(data.toJson().dump(),
        R"({"metaPixelData":null,"tiktokPixelData":null,"googleSheetsData":null,"paymentMethodData":null,)"
        R"("customFieldsData":null})");
}

TEST(IntegrationsDataTest, EmptyMembersTakeTheirOwnDefaults)
{
    const auto data = parseModel<IntegrationsData>(
        R"({"metaPixelData":{},"tiktokPixelData":{},"googleSheetsData":{},"paymentMethodData":{},)"
        R"("customFieldsData":{"fields":null}})");
    EXPECT_EQ(data.toJson().dump(),
        R"({"metaPixelData":{"enabled":true,"ids":null,"objective":null,"draftObjective":null},)"
        R"("tiktokPixelData":{"enabled":true,"ids":null,"objective":null,"draftObjective":null},)"
        R"("googleSheetsData":{"enabled":true,"sheetId":null,"sheetName":null,"spreadsheetId":null,)"
        R"("nextRow":null,"columns":null},)"
        R"("paymentMethodData":{"enabled":false,"methodIds":[]},)"
        R"("customFieldsData":{"fields":[],"useProductFields":false}})");
}

TEST(IntegrationsDataTest, FullSettingsRoundTrip)
{
    const auto data = parseModel<IntegrationsData>(R"({
        "metaPixelData": {"enabled": false, "ids": ["m1", "m2"], "objective": "purchase", "draftObjective": "lead"},
        "tiktokPixelData": {"ids": [], "objective": "placeAnOrder", "draftObjective": "none"},
        "googleSheetsData": {"sheetId": "0", "sheetName": "Orders", "spreadsheetId": "ss", "nextRow": 7.9,
                             "columns": [{"field": "id", "name": "ID", "enabled": true, "defaultValue": {"x": [1]}}]},
        "paymentMethodData": {"enabled": true, "methodIds": ["cod", "card"]},
        "customFieldsData": {"fields": [{"id": "f1", "label": "Size", "type": "text"}], "useProductFields": true}
    })");
    EXPECT_EQ(data.metaPixelData->objective, MetaPixelEvent::purchase);
    EXPECT_EQ(data.tiktokPixelData->objective, TiktokPixelEvent::placeAnOrder);
    EXPECT_EQ(data.tiktokPixelData->draftObjective, TiktokPixelEvent::none);
    EXPECT_EQ(data.googleSheetsData->nextRow, 7);
    EXPECT_EQ(data.customFieldsData->customFields.front().label, "Size");
    EXPECT_EQ(data.toJson()["googleSheetsData"]["nextRow"].dump(), "7");
    EXPECT_EQ(data.toJson()["customFieldsData"]["fields"].at(0)["type"].dump(), R"("text")");

    const auto again = modelFromJson<IntegrationsData>(data.toJson());
    EXPECT_EQ(again, data);
    EXPECT_EQ(again.hash(), data.hash());

    const auto changed = data.copyWith([](IntegrationsData& d) { d.paymentMethodData = std::nullopt; });
    EXPECT_FALSE(changed.paymentMethodData);
    EXPECT_EQ(changed.metaPixelData, data.metaPixelData);
}

TEST(IntegrationsDataTest, PixelIdsKeepNullApartFromEmpty)
{
    EXPECT_NE(parseModel<MetaPixelData>(R"({"ids":[]})"), parseModel<MetaPixelData>("{}"));
    EXPECT_EQ(parseModel<MetaPixelData>(R"({"ids":null})"), parseModel<MetaPixelData>("{}"));
    EXPECT_FALSE(parseModel<GoogleSheetsData>(R"({"nextRow":null})").nextRow);
}

TEST(IntegrationsDataTest, MalformedSettingsFail)
{
    const char* cases[] = {
        R"({"metaPixelData":{"objective":"placeAnOrder"}})",
        R"({"metaPixelData":{"objective":"Purchase"}})",
        R"({"tiktokPixelData":{"draftObjective":"lead"}})",
        R"({"metaPixelData":{"ids":[1]}})",
        R"({"metaPixelData":"on"})",
        R"({"googleSheetsData":{"nextRow":"7"}})",
        R"({"googleSheetsData":{"columns":[{"name":"ID"}]}})",
        R"({"paymentMethodData":{"enabled":"yes"}})",
        R"({"customFieldsData":{"fields":[{"id":"f1","label":"Size","type":"Text"}]}})",
    };
    for (const char* text : cases)
        EXPECT_THROW((void)parseModel<IntegrationsData>(text), JsonReadError) << text;
}

}  // namespace selvo
