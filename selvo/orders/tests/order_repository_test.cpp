#include "selvo/orders/order_repository.h"

#include "selvo/core/errors.h"
#include "selvo/core/validation_exception.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using namespace selvo;
using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

const char* kOrder =
    R"({"id":"o1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","items":[],"subtotal":1000,"total":1000,"calculatedTotal":1000,"storeId":"s1","status":"pending"})";

class OrderRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    OrderRepository orders{client};
};

}  // namespace

TEST_F(OrderRepositoryTest, ListSendsNamedFiltersInOrderAndParamsOverThem)
{
    struct Case {
        OrderListFilters filters;
        const char* params;
        Pairs expected;
    } cases[] = {
        {{.storeId = "s1"}, "{}", {{"page", "1"}, {"store_id", "s1"}}},
        {{}, "{}", {{"page", "1"}}},
        {{.storeId = "s1", .status = {OrderStatus::pending, OrderStatus::accepted}}, "{}",
         {{"page", "1"}, {"store_id", "s1"}, {"status", "pending"}, {"status", "accepted"}}},
        {{.storeId = "s1", .status = {OrderStatus::pending}}, R"({"status":"review"})",
         {{"page", "1"}, {"store_id", "s1"}, {"status", "review"}}},
        {{.storeId = "s1", .q = "x", .tags = {"vip"}, .createdAfter = DateTime::utc(2024, 1, 1), .deliveryStatus = DeliveryStatus::returned},
         "{}",
         {{"page", "1"}, {"store_id", "s1"}, {"tags", "vip"}, {"created_after", "2024-01-01T00:00:00.000Z"}, {"q", "x"}, {"deliveryStatus", "returned"}}},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        runTask(orders.list(1, {}, Json::parse(c.params), c.filters));
        const auto sent = sharedServer().requests("GET", "/orders");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, c.expected) << c.params;
    }
}

TEST_F(OrderRepositoryTest, CalculateSendsItsKeysInOrderAndReadsPricing)
{
    sharedServer().script("POST", "/orders/calculate", {200, R"({"pricing":{"subtotal":2000,"shippingPrice":null,"calculatedTotal":2000.5}})"}, 1);
    const OrderItem item{.productId = "p1", .productName = "Shirt", .quantity = 2, .price = 1000};
    const auto pricing = runTask(orders.calculate({item}, "Rue 1", std::nullopt, "16", ShippingType::home, "s1"));
    EXPECT_EQ(pricing.subtotal, Number(2000));
    EXPECT_FALSE(pricing.shippingPrice);
    EXPECT_EQ(pricing.calculatedTotal, Number(2000.5));
    EXPECT_EQ(sharedServer().requests("POST", "/orders/calculate")[0].body,
              R"({"storeId":"s1","items":[{"productId":"p1","quantity":2,"variantPath":null,"offerCode":null,"addons":null,"price":1000,"discount":0}],"shippingState":"16","shippingType":"home","shippingAddress":"Rue 1"})");

    sharedServer().script("POST", "/orders/calculate", {200, R"({"pricing":{"subtotal":"x","calculatedTotal":1}})"}, 1);
    EXPECT_THROW(runTask(orders.calculate({}, "a", "DZ", "16", ShippingType::pickup, "s1")), JsonReadError);
    EXPECT_EQ(sharedServer().requests("POST", "/orders/calculate")[1].json()["shippingCountry"], "DZ");
}

TEST_F(OrderRepositoryTest, AssignMaps422AndLeavesOtherFailuresRaw)
{
    sharedServer().script("POST", "/orders/assign", {200, kOrder}, 1);
    EXPECT_EQ(runTask(orders.assign("m1", "o1", "s1")).id, "o1");
    EXPECT_EQ(sharedServer().requests("POST", "/orders/assign")[0].body, R"({"orderId":"o1","memberId":"m1","storeId":"s1"})");

    sharedServer().script("POST", "/orders/assign", {422, R"({"errors":[{"message":"Not a member","field":"memberId"}]})"}, 1);
    EXPECT_THROW(runTask(orders.assign("m1", "o1", "s1")), SelvoValidationException);
    sharedServer().script("POST", "/orders/assign", {409, R"({"message":"Conflict"})"}, 1);
    try {
        runTask(orders.assign("m1", "o1", "s1"));
        FAIL();
    } catch (const HttpException& error) {
        EXPECT_EQ(error.statusCode(), 409);
    }
}

TEST_F(OrderRepositoryTest, DispatchAndAssignManySendTheirBodies)
{
    sharedServer().script("POST", "/stores/s1/integrations/dispatcher/dispatch", {200, R"({"dispatchedCount":2})"});
    const Json answer = runTask(orders.dispatch({"o1", "o2"}, "s1", OrdersDispatchStrategy(OrdersDispatchStrategyRandom{})));
    EXPECT_EQ(answer["dispatchedCount"], Json(2));
    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/integrations/dispatcher/dispatch")[0].body,
              R"({"orderIds":["o1","o2"],"strategy":{"type":"random"}})");
    sharedServer().script("POST", "/orders/assignMany", {200, R"({"updated":1})"});
    runTask(orders.assignMany("m1", {"o1"}, "s1"));
    EXPECT_EQ(sharedServer().requests("POST", "/orders/assignMany")[0].body, R"({"orderIds":["o1"],"memberId":"m1","storeId":"s1"})");
}

TEST_F(OrderRepositoryTest, PostedOrdersWithoutAnIdNeverTakeOneTheServerHolds)
{
    sharedServer().seed("orders", nlohmann::ordered_json::array({{{"id", "o1"}}, {{"id", "o2"}}, {{"id", "o4"}}}));
    sharedServer().seed("stores", nlohmann::ordered_json::array({{{"id", "s1"}}}));
    sharedServer().seed("products", nlohmann::ordered_json::array({{{"id", "p1"}, {"name", "Robe"}}}));
    std::set<std::string> ids{"o1", "o2", "o4"};
    for (int i = 0; i < 4; ++i) {
        const HttpResponse answer = runTask(client.post(
            QStringLiteral("/orders"),
            Json::parse(R"({"customerName":"x","storeId":"s1","items":[{"productId":"p1","quantity":1,"price":100}]})")));
        const std::string id = nlohmann::json::parse(answer.body.toStdString()).value("id", "");
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    EXPECT_EQ(sharedServer().items("orders").size(), 7u);
}

TEST_F(OrderRepositoryTest, FindPercentEncodesTheId)
{
    for (const QString& id : {QStringLiteral("a/b"), QStringLiteral("x?y"), QStringLiteral("h#t")}) {
        sharedServer().clearLog();
        EXPECT_THROW(runTask(orders.find(id)), HttpException);
        const auto all = sharedServer().requests();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].path, "/api/v1/orders/" + QUrl::toPercentEncoding(id).toStdString());
        EXPECT_TRUE(all[0].query.empty());
    }
}
