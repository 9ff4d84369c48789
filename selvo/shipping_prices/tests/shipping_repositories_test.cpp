#include "selvo/core/http_client.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/shipping_prices/shipping_price_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kPrice = R"({"id":"p1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
                               R"("name":"Standard","storeId":"s1"})";
constexpr const char* kMethodAnswer = R"({"id":"m1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
                                R"("name":"Express","storeId":"s1","status":"published","policy":"public"})";

class ShippingRepositoriesTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    ShippingPriceRepository prices{client};
    ShippingMethodRepository methods{client};
};

}  // namespace

TEST_F(ShippingRepositoriesTest, PriceFindPublishesNothingEvenWithAListener)
{
    sharedServer().script("GET", "/shipping_prices/p1", {200, kPrice});
    int published = 0;
    auto listener = prices.modelFindStream().listen([&](const ShippingPrice&) { ++published; });
    const ShippingPrice found = runTask(prices.find(QStringLiteral("p1")));
    EXPECT_EQ(found.name, "Standard");
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(sharedServer().requests("GET", "/shipping_prices/p1")[0].query.empty());
}

TEST_F(ShippingRepositoriesTest, ListsAlwaysCarryTheStore)
{
    sharedServer().script("GET", "/shipping_prices", {200, std::string("[") + kPrice + "]"});
    sharedServer().script("GET", "/shipping_methods", {200, std::string("[") + kMethodAnswer + "]"});

    EXPECT_EQ(runTask(prices.list(QStringLiteral("s1"))).data.size(), 1u);
    runTask(prices.list(QStringLiteral("s1"), Json::object({{"store_id", "s2"}, {"status", "published"}})));
    const auto sentPrices = sharedServer().requests("GET", "/shipping_prices");
    ASSERT_EQ(sentPrices.size(), 2u);
    EXPECT_EQ(sentPrices[0].query, (Pairs{{"store_id", "s1"}}));
    EXPECT_EQ(sentPrices[1].query, (Pairs{{"store_id", "s2"}, {"status", "published"}}));

    const auto page = runTask(methods.list(QStringLiteral("s1")));
    ASSERT_EQ(page.data.size(), 1u);
    EXPECT_EQ(page.data[0].name, "Express");
    EXPECT_EQ(sharedServer().requests("GET", "/shipping_methods")[0].query, (Pairs{{"store_id", "s1"}}));
}

}  // namespace selvo
