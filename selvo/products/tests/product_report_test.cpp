#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace selvo {

namespace {

constexpr const char* kFrame
    = R"({"sales":{"2024-01-01":3,"2024-01-02":1},"revenue":{"2024-01-01":7500},"profit":{"2024-01-01":1500},)"
      R"("views":{"2024-01-01":40},"states":{"16":{"sales":2,"revenue":5000},"31":{"sales":1}}})";
constexpr const char* kTimeTotals = R"({"today":1,"yesterday":2,"week":10,"month":40})";
constexpr const char* kStateTotals = R"({"today":{"16":1},"yesterday":{},"week":{"16":4,"31":1},"month":{"16":9}})";

std::string report()
{
    return std::string(R"({"today":)") + kFrame + R"(,"yesterday":)" + kFrame + R"(,"week":)" + kFrame + R"(,"month":)"
        + kFrame + R"(,"totals":{"views":)" + kTimeTotals + R"(,"sales":)" + kTimeTotals + R"(,"revenue":)"
        + kTimeTotals + R"(,"profit":)" + kTimeTotals + R"(,"states":)" + kStateTotals + "}}";
}

// The report with one value replaced, addressed by a JSON pointer.
std::string reportWith(const char* pointer, const char* value)
{
    OrderedJson json = *Json::parse(report());
    json[OrderedJson::json_pointer(pointer)] = *Json::parse(value);
    return json.dump();
}

std::string reportWithout(const char* pointer)
{
    OrderedJson json = *Json::parse(report());
    const OrderedJson::json_pointer at(pointer);
    json[at.parent_pointer()].erase(at.back());
    return json.dump();
}

}  // namespace

TEST(ProductReportTest, ReadsAndWritesInItsOwnKeyOrders)
{
    const auto parsed = parseModel<ProductReport>(report());
    EXPECT_EQ(parsed.week.sales.at("2024-01-01"), 3);
    EXPECT_EQ(parsed.month.states.at("16").at("revenue"), 5000);
    EXPECT_EQ(parsed.totals.states.week.at("31"), 1);
    EXPECT_TRUE(parsed.totals.states.yesterday.empty());
    EXPECT_EQ(parsed.toJson(), Json::parse(report()));
    EXPECT_EQ(parsed.toJson().dump(), Json::parse(report()).dump());  // key orders as received and as tabled
    EXPECT_EQ(modelFromJson<ProductReport>(parsed.toJson()), parsed);
}

TEST(ProductReportTest, WholeNumberMapsRefuseFractionsWhileTotalsTruncate)
{
    const auto truncated = parseModel<ProductReport>(reportWith("/totals/sales/today", "7.9"));
    EXPECT_EQ(truncated.totals.sales.today, 7);
    EXPECT_EQ(truncated.toJson()["totals"]["sales"]["today"].dump(), "7");
    EXPECT_EQ(parseModel<ProductReport>(reportWith("/totals/states/today/16", "7")).totals.states.today.at("16"), 7);
    EXPECT_TRUE(parseModel<ProductReport>(reportWith("/week/states", "{}")).week.states.empty());

    const std::string cases[] = {
        reportWith("/today/revenue/2024-01-01", "1500.5"),
        reportWith("/totals/states/today/16", "7.0"),
        reportWith("/month/states/16/sales", "2.5"),
        reportWith("/week/views/2024-01-01", R"("40")"),
        reportWith("/week/states/16", "3"),
        reportWith("/week/states", "[]"),
        reportWith("/yesterday/profit", "null"),
        reportWith("/totals/views/week", R"("10")"),
        reportWith("/today/sales/2024-01-01", "18446744073709551615"),
        reportWithout("/yesterday"),
        reportWithout("/totals/states"),
        reportWithout("/totals/profit/month"),
        reportWithout("/month/views"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<ProductReport>(text), JsonReadError) << text;
}

TEST(ProductReportTest, MapEqualityIgnoresEntryOrder)
{
    const auto a = parseModel<DayMetrics>(R"({"sales":{"a":1,"b":2},"revenue":{},"profit":{},"views":{},)"
                                          R"("states":{"x":{"p":1,"q":2}}})");
    const auto b = parseModel<DayMetrics>(R"({"sales":{"b":2,"a":1},"revenue":{},"profit":{},"views":{},)"
                                          R"("states":{"x":{"q":2,"p":1}}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(b.toJson()["sales"].dump(), R"({"b":2,"a":1})");
    EXPECT_NE(a.hash(), parseModel<WeekMetrics>(a.toJson().dump()).hash());
    EXPECT_EQ(parseModel<WeekMetrics>(a.toJson().dump()).toString().rfind("WeekMetrics(sales: {a: 1, b: 2}", 0), 0u);
}

}  // namespace selvo
