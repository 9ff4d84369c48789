// The per-product dialogs' pure rules as tables.
#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"

#include "selvo/config/payment_config.h"
#include "selvo/integrations/payment_integration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::product_integrations {
namespace {

using Ids = std::vector<std::string>;

TEST(PixelSelection, MetaKeepsOneCopyTiktokAppendsAndDropsAll)
{
    const struct {
        Ids start;
        const char* id;
        bool checked;
        Ids meta;
        Ids tiktok;
    } cases[] = {
        {{"a"}, "b", true, {"a", "b"}, {"a", "b"}},
        {{"a", "b"}, "a", true, {"a", "b"}, {"a", "b", "a"}},
        {{"a", "b", "a"}, "a", false, {"b", "a"}, {"b"}},
        {{"gone"}, "x", false, {"gone"}, {"gone"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toggledMetaPixel(c.start, c.id, c.checked), c.meta) << c.id;
        EXPECT_EQ(toggledTiktokPixel(c.start, c.id, c.checked), c.tiktok) << c.id;
    }
    EXPECT_EQ(savedPixelIds({}), std::nullopt);
    EXPECT_EQ(savedPixelIds({"unknown"}), std::optional<List<std::string>>(List<std::string>{"unknown"}));
}

TEST(PaymentChoices, StoreMethodsFirstThenUncoveredPlatformOnes)
{
    PaymentIntegration store;
    store.methods = {integrations::PaymentMethodConfig{.id = "pm1", .name = "Chargily", .active = true},
                     integrations::PaymentMethodConfig{.id = "pm2", .name = "Stripe", .active = false}};
    StorePaymentMethodsConfig platform{{{"pm2", "Stripe", std::nullopt, true},
                                        {"pm1", "Chargily", std::nullopt, true},
                                        {"pm3", "PayPal", std::nullopt, true},
                                        {"pm4", "SATIM", std::nullopt, false}}};
    const std::vector<PaymentChoice> expected = {{"pm1", "Chargily", PaymentOrigin::store},
                                                 {"pm2", "Stripe", PaymentOrigin::config},
                                                 {"pm3", "PayPal", PaymentOrigin::config}};
    EXPECT_EQ(paymentChoices(&store, &platform), expected);
    EXPECT_TRUE(paymentChoices(nullptr, nullptr).empty());
    EXPECT_EQ(paymentChoices(nullptr, &platform).size(), 3u);

    EXPECT_EQ(orderedIdSet(List<std::string>{"a", "b", "a", "c"}), (Ids{"a", "b", "c"}));
    EXPECT_EQ(toggledMethod({"a", "b"}, "a", true), (Ids{"a", "b"}));
    EXPECT_EQ(toggledMethod(toggledMethod({"a", "b"}, "a", false), "a", true), (Ids{"b", "a"})) << "back at the end";
    EXPECT_TRUE(paymentRecord(false, {"a"}).methodIds.empty());
    EXPECT_FALSE(paymentRecord(false, {"a"}).enabled);
    EXPECT_EQ(paymentRecord(true, {"unknown"}).methodIds, List<std::string>{"unknown"});
}

std::vector<GoogleSheetsColumn> defaults()
{
    return defaultGoogleSheetsColumns().vector();
}

TEST(SheetColumns, AddToggleRemoveAndTheSavedRecord)
{
    EXPECT_EQ(addableColumns({}).size(), 22u);
    EXPECT_TRUE(addableColumns(defaults()).empty());
    const GoogleSheetsColumn custom{.field = "coupon", .name = "Coupon", .enabled = true};
    std::vector<GoogleSheetsColumn> columns = {defaults()[0], custom};
    EXPECT_EQ(addableColumns(columns).size(), 21u);
    columns = withColumnEnabled(columns, custom, false);
    EXPECT_FALSE(columns[1].enabled);
    EXPECT_EQ(columns[1].name, "Coupon");
    columns = withoutColumn(columns, columns[1]);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(addableColumns(columns).size(), 21u) << "a deleted custom column is not offered back";

    EXPECT_FALSE(canSyncSheet("s", std::nullopt, columns));
    EXPECT_FALSE(canSyncSheet("s", "t", {}));
    EXPECT_TRUE(canSyncSheet("s", "t", columns));

    GoogleSheetsData opened;
    opened.spreadsheetId = "sheet4501";
    opened.sheetName = "Commandes";
    opened.sheetId = "0";
    opened.nextRow = 42;
    const struct {
        std::optional<std::string> file;
        std::optional<std::string> tab;
        bool kept;
    } cases[] = {{"sheet4501", "Commandes", true}, {"sheet4501", "Archive", false}, {"sheet4502", "Commandes", false},
                 {std::nullopt, std::nullopt, false}};
    for (const auto& c : cases) {
        const GoogleSheetsData record = sheetRecord(opened, false, c.file, c.tab, columns);
        EXPECT_EQ(record.nextRow.has_value(), c.kept) << c.tab.value_or("-");
        EXPECT_EQ(record.sheetId.has_value(), c.kept);
        EXPECT_FALSE(record.enabled);
        EXPECT_EQ(record.columns->size(), 1u);
    }
    EXPECT_EQ(sheetRecord(opened, true, "x", "y", {}).columns, std::optional<List<GoogleSheetsColumn>>(List<GoogleSheetsColumn>{}));
}

TEST(SheetColumns, SyncBodyNamesEveryColumnAndDefaultsOnlyWhenPresent)
{
    const std::vector<GoogleSheetsColumn> columns = {
        {.field = "id", .name = "معرف الطلب", .enabled = false},
        {.field = "note", .name = "Note", .enabled = true, .defaultValue = Json("-")},
    };
    const std::vector<Json> body = syncColumnsJson(columns);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].dump(), R"({"field":"id","name":"معرف الطلب","enabled":false})");
    EXPECT_EQ(body[1].dump(), R"({"field":"note","name":"Note","enabled":true,"defaultValue":"-"})");
}

}  // namespace
}  // namespace selvo::ui::product_integrations
