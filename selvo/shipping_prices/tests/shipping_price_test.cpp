#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/shipping_prices/shipping_price.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {

ShippingPrice price(std::string_view extra = {})
{
    return parseModel<ShippingPrice>(
        std::string(R"({"id":"p1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
                    R"("name":"Default","storeId":"s1")")
        + std::string(extra) + "}");
}

}  // namespace

TEST(ShippingPriceTest, ReadsAndWritesTheTable)
{
    EXPECT_EQ(price().toJson().dump(),
              R"({"id":"p1","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z",)"
              R"("metadata":{},"name":"Default","logoUrl":null,"storeId":"s1","prices":{},"status":"draft"})");

    const ShippingPrice table = price(R"(,"prices":{"DZ":{"16":{"home":600,"desk":400},"31":{"pickup":350.5}}},)"
                                      R"("status":"published")");
    const ShippingStateRates& algiers = table.prices.at("DZ").at("16");
    EXPECT_EQ(algiers.home, Number(600));
    EXPECT_EQ(algiers.desk, Number(400));
    EXPECT_FALSE(algiers.pickup.has_value());
    EXPECT_EQ(table.toJson()["prices"].dump(),
              R"({"DZ":{"16":{"home":600,"desk":400,"pickup":null},"31":{"home":null,"desk":null,"pickup":350.5}}})");
}

TEST(ShippingPriceTest, TablesReadTwiceAreEqual)
{
    const char* prices = R"(,"prices":{"DZ":{"16":{"home":600,"desk":400},"31":{"home":500}}})";
    EXPECT_EQ(price(prices), price(prices));
    EXPECT_EQ(price(prices).hash(), price(prices).hash());
    EXPECT_EQ(price(prices), price(R"(,"prices":{"DZ":{"31":{"home":500.0},"16":{"desk":400,"home":600}}})"));
    EXPECT_NE(price(prices), price(R"(,"prices":{"DZ":{"16":{"home":600,"desk":401},"31":{"home":500}}})"));
}

TEST(ShippingPriceTest, MalformedTablesFail)
{
    for (const char* extra : {R"(,"prices":[])", R"(,"prices":{"DZ":[]})", R"(,"prices":{"DZ":{"16":600}})",
                              R"(,"prices":{"DZ":{"16":{"home":"600"}}})", R"(,"status":"archived")",
                              R"(,"name":null)"})
        EXPECT_THROW((void)price(extra), JsonReadError) << extra;
}

TEST(ShippingPriceTest, FeeListBecomesATableUnderTheCountry)
{
    const ShippingPriceTable table =
        shippingPricesFromFeeList("dz", {"1", "2", "3"}, {{400, 700}, {500}, {std::nullopt, 650}, {1, 2}});
    const ShippingPriceCreate create{.name = "Yalidine - 2024-05-01", .storeId = "s1", .prices = table,
                                     .status = ShippingPriceStatus::published};
    EXPECT_EQ(create.toJson().dump(),
              R"({"id":null,"metadata":{},"name":"Yalidine - 2024-05-01","logoUrl":null,"storeId":"s1",)"
              R"("prices":{"DZ":{"1":{"home":700,"desk":400,"pickup":null},"3":{"home":650,"desk":null,"pickup":null}}},)"
              R"("status":"published"})");
}

TEST(ShippingPriceTest, UpdateBodySendsTheWholeTable)
{
    const ShippingPriceUpdate update{.name = "Default",
                                     .prices = {{"DZ", {{"16", ShippingStateRates{.home = 600}}}}},
                                     .status = ShippingPriceStatus::published};
    EXPECT_EQ(toUpdateJson(update).dump(),
              R"({"name":"Default","prices":{"DZ":{"16":{"home":600,"desk":null,"pickup":null}}},"status":"published"})");
}

}  // namespace selvo
