// The export's CSV and JSON texts.
#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/orders/order_actions/order_export_writers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

ordered_json exportOrderJson(const std::string& id)
{
    return {{"id", id},           {"createdAt", "2026-03-01T23:45:00.000Z"},
            {"updatedAt", "2026-03-02T08:00:00.000Z"},
            {"items", ordered_json::array()},
            {"subtotal", 0},      {"total", 2500.5},
            {"calculatedTotal", 0}, {"storeId", "s1"},
            {"status", "cancelled"}};
}

ExportOrders exportOrdersOf(std::vector<ordered_json> list)
{
    ExportOrders out;
    for (const auto& j : list)
        out.push_back(std::make_shared<const Order>(parseModel<Order>(j.dump())));
    return out;
}

TEST(OrderExportTest, CsvFieldsAreQuotedAndFormulaCellsDefused)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},          {"=1+2", "'=1+2"},        {"+213 770", "'+213 770"},
        {"-5", "'-5"},               {"@cmd", "'@cmd"},        {"\tx", "'\tx"},
        {"a,b", "\"a,b\""},          {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"\r=x", "\"'\r=x\""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvTextField(c.in), c.out) << c.in;
}

TEST(OrderExportTest, CsvRowsAndColumns)
{
    ordered_json full = exportOrderJson("abcdefghijk");
    full["customerName"] = "Amina\nBenali";
    full["customerNote"] = "=1+2";
    full["tags"] = {"vip", "promo"};
    full["items"] = ordered_json::array({{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 2}, {"price", 1000}},
                                         {{"productId", "p2"}, {"productName", "Foulard"}, {"quantity", 1}, {"price", 500}}});
    full["shippingPrice"] = 600;
    full["shippingMethod"] = {{"id", "m1"}, {"storeId", "s1"}, {"name", "Express"}, {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"},
                             {"status", "published"}, {"policy", "private"}};
    const std::string csv = ordersToCsv(exportOrdersOf({full, exportOrderJson("o2")}));
    EXPECT_EQ(csv.rfind("ID,رقم الطلب,التاريخ,", 0), 0u);
    EXPECT_NE(csv.back(), '\n');
    const QStringList rows = QString::fromStdString(csv).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].split(QLatin1Char(',')).size(), 24);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("abcdefghijk,abcdefgh,2026-03-01 23:45,\"Amina\nBenali\",")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral(",ملغي,غير مدفوع,قيد الانتظار,\"Robe x2, Foulard x1\",3,0,600,0,2500.5,Express,'=1+2,")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral(",\"vip, promo\"")));
    // No items, no shipping price.
    EXPECT_TRUE(rows[2].contains(QStringLiteral(",قيد الانتظار,,0,0,0,0,2500.5,,")));
}

TEST(OrderExportTest, JsonMembersInOrderWithNulls)
{
    ordered_json o = exportOrderJson("o1");
    o["items"] = ordered_json::array({{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 1500}}});
    o["customFields"] = {{"size", "M"}};
    const std::string text = ordersToJson(exportOrdersOf({o}));
    EXPECT_EQ(text.rfind("[\n  {\n    \"id\": \"o1\",", 0), 0u);
    const ordered_json back = ordered_json::parse(text);
    const auto& first = back[0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "shortId", "createdAt", "updatedAt", "customer", "shipping", "status",
                                              "paymentStatus", "deliveryStatus", "items", "subtotal", "discount", "total",
                                              "coupon", "source", "tags", "internalNote", "customStatus", "customFields"}));
    EXPECT_TRUE(first["shipping"]["price"].is_null());
    EXPECT_EQ(first["shipping"]["type"], "home");
    EXPECT_EQ(first["status"], "cancelled");
    EXPECT_EQ(first["total"], 2500.5);
    EXPECT_TRUE(first["items"][0]["sku"].is_null());
    EXPECT_EQ(first["customFields"]["size"], "M");
    EXPECT_TRUE(first["customer"]["name"].is_null());
}

}  // namespace
}  // namespace selvo::ui::testing
