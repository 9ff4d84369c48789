#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/products/product_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kCatalogueFrame = R"({"sales":{},"revenue":{},"profit":{},"views":{},"states":{}})";
constexpr const char* kCatalogueTimes = R"({"today":0,"yesterday":0,"week":0,"month":0})";
constexpr const char* kStates = R"({"today":{},"yesterday":{},"week":{},"month":{}})";

std::string catalogueReport()
{
    return std::string(R"({"today":)") + kCatalogueFrame + R"(,"yesterday":)" + kCatalogueFrame + R"(,"week":)" + kCatalogueFrame + R"(,"month":)"
        + kCatalogueFrame + R"(,"totals":{"views":)" + kCatalogueTimes + R"(,"sales":)" + kCatalogueTimes + R"(,"revenue":)" + kCatalogueTimes
        + R"(,"profit":)" + kCatalogueTimes + R"(,"states":)" + kStates + "}}";
}

class CatalogueOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    ProductRepository products{client};
    ProductLandingPageRepository landingPages{client};
};

}  // namespace

TEST_F(CatalogueOperationsTest, ProductListSendsTheStoreOverParams)
{
    sharedServer().script("GET", "/products", {200, "[]"});
    struct Case {
        std::optional<QString> storeId;
        Json params;
        Pairs expected;
    } cases[] = {
        {QStringLiteral("s1"), Json::object({{"store_id", "s9"}, {"status", "published"}}),
         {{"page", "1"}, {"limit", "20"}, {"store_id", "s1"}, {"status", "published"}}},
        {QStringLiteral("s1"), Json(), {{"page", "1"}, {"limit", "20"}, {"store_id", "s1"}}},
        {{}, Json::object({{"store_id", "s9"}}), {{"page", "1"}, {"limit", "20"}, {"store_id", "s9"}}},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        runTask(products.list(1, 20, c.params, c.storeId));
        const auto sent = sharedServer().requests("GET", "/products");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, c.expected);
    }
}

TEST_F(CatalogueOperationsTest, ReportsAreReadFromTheirStorePaths)
{
    sharedServer().script("GET", "/stores/s1/products/p1/report", {200, catalogueReport()});
    sharedServer().script("GET", "/stores/s1/products/p1/analytics/lor",
                          {200, R"({"data":{"lor":{"totalOrders":"12","data":[[5,2,5]]}}})"});
    sharedServer().script("GET", "/stores/s1/product_landing_pages/l1/analytics/lor", {200, R"({"lor":null})"});

    (void)runTask(products.report(QStringLiteral("p1"), QStringLiteral("s1")));
    const LiteOrdersReport lor = runTask(products.liteOrdersReport(QStringLiteral("p1"), QStringLiteral("s1")));
    EXPECT_EQ(lor.totalOrders, 12);
    ASSERT_EQ(lor.data.size(), 1u);
    const LiteOrdersReport empty = runTask(landingPages.liteOrdersReport(QStringLiteral("l1"), QStringLiteral("s1")));
    EXPECT_EQ(empty.totalOrders, 0);
    EXPECT_TRUE(empty.data.empty());
}

TEST_F(CatalogueOperationsTest, ReportFailuresAreNotMapped)
{
    sharedServer().script("GET", "/stores/s1/products/p1/report", {422, R"({"errors":[{"message":"no"}]})"}, 1);
    EXPECT_THROW(runTask(products.report(QStringLiteral("p1"), QStringLiteral("s1"))), HttpException);
    sharedServer().script("GET", "/stores/s1/products/p1/report", {200, R"({"today":{}})"}, 1);
    EXPECT_THROW(runTask(products.report(QStringLiteral("p1"), QStringLiteral("s1"))), JsonReadError);
}

}  // namespace selvo
