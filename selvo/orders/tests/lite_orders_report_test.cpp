#include "selvo/core/model/parse.h"
#include "selvo/orders/lite_orders_report.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {


LiteOrdersReport fromAnswer(std::string_view text)
{
    model::ParserLease lease;
    return LiteOrdersReport::fromApiResponse(lease.parse(text));
}

}  // namespace

TEST(LiteOrdersReportTest, ReadsAnyShapeLeniently)
{
    const auto report = parseModel<LiteOrdersReport>(R"({"rows":[[1,2]],"total_orders":"7"})");
    EXPECT_EQ(report.totalOrders, 7);
    ASSERT_EQ(report.data.size(), 1u);
    EXPECT_EQ(report.data[0], (LiteOrdersReportRow{1, 2, 0}));
    EXPECT_EQ(report.toJson().dump(),
              R"({"lastSync":"","lastItemDate":"","totalOrders":7,"data":[{"completed":1,"cancelled":2,"rest":0}]})");

    const auto rows = parseModel<LiteOrdersReport>(
        R"({"data":[[4,5,6,7],{"completed":"3","canceled":1.9},"x",[null,"12.5"," 8 "],{"cancelled":2,"canceled":9}],)"
        R"("lastSync":1700000000,"last_item_date":"2024-05-01","totalOrders":12.9})");
    ASSERT_EQ(rows.data.size(), 5u);
    EXPECT_EQ(rows.data[0], (LiteOrdersReportRow{4, 5, 6}));
    EXPECT_EQ(rows.data[1], (LiteOrdersReportRow{3, 1, 0}));
    EXPECT_EQ(rows.data[2], (LiteOrdersReportRow{0, 0, 0}));
    EXPECT_EQ(rows.data[3], (LiteOrdersReportRow{0, 0, 8}));
    EXPECT_EQ(rows.data[4], (LiteOrdersReportRow{0, 2, 0}));
    EXPECT_EQ(rows.lastSync, "1700000000");
    EXPECT_EQ(rows.lastItemDate, "2024-05-01");
    EXPECT_EQ(rows.totalOrders, 12);

    EXPECT_TRUE(parseModel<LiteOrdersReport>(R"({"data":{"completed":1}})").data.empty());
    EXPECT_EQ(parseModel<LiteOrdersReport>(R"({"data":null,"rows":[[1]]})").data.size(), 1u);
}

TEST(LiteOrdersReportTest, FindsTheReportInAnAnswer)
{
    EXPECT_EQ(fromAnswer(R"({"lor":{"totalOrders":3}})").totalOrders, 3);
    EXPECT_EQ(fromAnswer(R"({"lor":null,"data":{"lor":{"totalOrders":4}}})").totalOrders, 4);
    for (const char* empty : {"[1,2]", R"("text")", "null", R"({"data":[]})", R"({"lor":"x"})", "{}"})
        EXPECT_EQ(fromAnswer(empty), LiteOrdersReport{}) << empty;
}

TEST(LiteOrdersReportTest, ReportsReadTwiceAreEqual)
{
    const char* text = R"({"lastSync":"s","data":[[1,2,3],[4,5,6]],"totalOrders":21})";
    EXPECT_EQ(parseModel<LiteOrdersReport>(text), parseModel<LiteOrdersReport>(text));
    EXPECT_EQ(parseModel<LiteOrdersReport>(text).hash(), parseModel<LiteOrdersReport>(text).hash());
    EXPECT_NE(parseModel<LiteOrdersReport>(text), parseModel<LiteOrdersReport>(R"({"lastSync":"s","totalOrders":21})"));
}

}  // namespace selvo
