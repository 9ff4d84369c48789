#include "selvo/analytics/analytics.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"

#include "testing/json_keys.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace selvo;
using selvo::testing::keysOf;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    Analytics analytics{client};
    DateTime from = DateTime::utc(2024, 3, 1);
    DateTime to = DateTime::utc(2024, 3, 31, 23, 59, 59);
};

}  // namespace

TEST_F(AnalyticsTest, CountByFieldSendsItsFiveKeysThenTheGivenFiltersAndReadsNullDates)
{
    sharedServer().script("POST", "/actions/analytics/getOrdersCountByField",
                          {200, R"({"counts":{"16":4,"31":2.9},"field":"shipping_state","limit":60,"storeId":"s1","total":6,"truncated":false})"});
    const auto result = runTask(analytics.getStoreOrdersCountByField("s1", from, to));
    EXPECT_EQ(result.counts.at("31"), 2);
    EXPECT_FALSE(result.from);
    runTask(analytics.getStoreOrdersCountByField("s1", from, to, {.status = "pending", .confirmerId = "m1"}));
    const auto sent = sharedServer().requests("POST", "/actions/analytics/getOrdersCountByField");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body,
              R"({"storeId":"s1","field":"shipping_state","from":"2024-03-01T00:00:00.000Z","to":"2024-03-31T23:59:59.000Z","limit":60})");
    EXPECT_EQ(keysOf(sent[1].json()), (std::vector<std::string>{"storeId", "field", "from", "to", "limit", "status", "confirmerId"}));
}

TEST_F(AnalyticsTest, TimelinesSendADailyStepAndReadTheirRecords)
{
    sharedServer().script("POST", "/actions/analytics/getOrdersTimeline",
                          {200, R"({"timeline":{"2024-03-01":{"pending":2}},"statusCounts":{"pending":2},"totalOrders":2,"from":"a","to":"b","storeId":"s1","groupBy":"status","step":86400})"});
    const auto timeline = runTask(analytics.getOrdersTimeline("s1", from, to, {.productId = "p1"}));
    EXPECT_EQ(timeline.totalOrders, 2);
    EXPECT_EQ(timeline.timeline.at("2024-03-01").at("pending"), 2);
    EXPECT_EQ(keysOf(sharedServer().requests("POST", "/actions/analytics/getOrdersTimeline")[0].json()),
              (std::vector<std::string>{"storeId", "from", "to", "step", "groupBy", "productId"}));

    const char* financial =
        R"({"revenues":{"2024-03-01":1500,"2024-03-02":null},"costs":{},"profits":{},"orders":{"2024-03-01":3.7},"totals":{"revenues":1500},"from":"a","to":"b","storeId":"s1","step":86400})";
    sharedServer().script("POST", "/actions/analytics/getFinancialTimeline", {200, financial});
    const auto money = runTask(analytics.getFinancialTimeline("s1", from, to));
    EXPECT_EQ(money.revenues.at("2024-03-02"), 0.0);
    EXPECT_EQ(money.orders.at("2024-03-01"), 3);
    EXPECT_EQ(money.totals.orders, 0);
    EXPECT_EQ(money.totals.revenues, 1500.0);
}

TEST_F(AnalyticsTest, MalformedAnswersAndHttpFailuresReachTheCaller)
{
    sharedServer().script("POST", "/actions/analytics/getFinancialTimeline",
                          {200, R"({"revenues":{},"costs":{},"profits":{},"orders":{},"from":"a","to":"b","storeId":"s1","step":1})"}, 1);
    EXPECT_THROW(runTask(analytics.getFinancialTimeline("s1", from, to)), JsonReadError);
    sharedServer().script("POST", "/actions/analytics/getOrdersTimeline", {422, R"({"errors":[]})"});
    EXPECT_THROW(runTask(analytics.getOrdersTimeline("s1", from, to)), HttpException);
}
