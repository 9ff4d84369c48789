#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {

constexpr std::string_view kMethod =
    R"({"id":"m1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-02T00:00:00Z","name":"Express",)"
    R"("storeId":"s1","status":"published","policy":"public")";

ShippingMethod method(std::string_view extra = {})
{
    return parseModel<ShippingMethod>(std::string(kMethod) + std::string(extra) + "}");
}

}  // namespace

TEST(ShippingMethodTest, DefaultsAndRatesRoundTrip)
{
    EXPECT_EQ(method().toJson().dump(),
              R"({"id":"m1","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-02T00:00:00.000Z",)"
              R"("metadata":{},"name":"Express","description":null,"logoUrl":null,"ondarkLogoUrl":null,"price":0,)"
              R"("forks":0,"sourceId":null,"storeId":"s1","rates":[],"status":"published","policy":"public",)"
              R"("verifiedAt":null})");

    const ShippingMethod withRates =
        method(R"(,"rates":[[400,600],null,[null,800.5]],"verifiedAt":"2024-03-01T10:00:00.5Z")");
    EXPECT_EQ(withRates.toJson()["rates"].dump(), "[[400,600],null,[null,800.5]]");
    EXPECT_EQ(withRates.toJson()["verifiedAt"].dump(), R"("2024-03-01T10:00:00.500Z")");
    EXPECT_EQ(modelFromJson<ShippingMethod>(withRates.toJson()), withRates);
    EXPECT_NE(withRates, method(R"(,"rates":[null,[400,600],[null,800.5]],"verifiedAt":"2024-03-01T10:00:00.5Z")"));
}

TEST(ShippingMethodTest, MalformedMethodsFail)
{
    for (const char* extra : {R"(,"status":"hidden")", R"(,"policy":"Public")", R"(,"rates":[["400"]])",
                              R"(,"rates":[400])", R"(,"rates":{})", R"(,"name":null)", R"(,"storeId":7)"})
        EXPECT_THROW((void)method(extra), JsonReadError) << extra;
    EXPECT_THROW((void)parseModel<ShippingMethod>(R"({"id":"m1"})"), JsonReadError);
}

TEST(ShippingMethodTest, PayloadBodies)
{
    const ShippingMethodCreate quickAdd{.name = "Local", .storeId = "s1"};
    EXPECT_EQ(quickAdd.toJson().dump(),
              R"({"id":null,"metadata":{},"name":"Local","description":null,"logoUrl":null,"ondarkLogoUrl":null,)"
              R"("price":0,"forks":0,"sourceId":null,"storeId":"s1","rates":[],"status":"published",)"
              R"("policy":"private","verifiedAt":null})");

    const ShippingMethodUpdate update{.name = "Express",
                                      .rates = List<ShippingRateRow>{List<std::optional<Number>>{400, std::nullopt}},
                                      .status = ShippingMethodStatus::published,
                                      .policy = ShippingMethodPolicy::public_};
    EXPECT_EQ(toUpdateJson(update).dump(),
              R"({"name":"Express","rates":[[400,null]],"status":"published","policy":"public"})");
    EXPECT_EQ(update.toJson().size(), 10u);
}

}  // namespace selvo
