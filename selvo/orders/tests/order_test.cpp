#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/orders/custom_order_tag.h"
#include "selvo/orders/order.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kMinimalOrder =
    R"({"id":"o1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","items":[],)"
    R"("subtotal":1000,"total":1000,"calculatedTotal":1000,"storeId":"s1","status":"pending"})";

// The minimal order with some members set.
std::string minimalOrderWith(const Json& changes)
{
    OrderedJson order = *Json::parse(kMinimalOrder);
    for (const auto& [key, value] : changes->items())
        order[key] = value;
    return order.dump();
}

std::string minimalOrderWithout(const std::string& key)
{
    OrderedJson order = *Json::parse(kMinimalOrder);
    order.erase(key);
    return order.dump();
}

using selvo::testing::keysOf;

}  // namespace

TEST(OrderTest, MinimalOrderWritesEveryFieldInTableOrder)
{
    const Order order = parseModel<Order>(kMinimalOrder);
    const Json out = order.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{
                               "id", "createdAt", "updatedAt", "metadata", "claims", "references", "customerName",
                               "customerPhone", "customerEmail", "customerNote", "customerIp", "internalNote",
                               "shippingAddress", "shippingCity", "shippingState", "shippingCountry",
                               "shippingMethodId", "shippingNote", "trackingCode", "paymentMethodId", "shippingType",
                               "tags", "items", "subtotal", "shippingPrice", "total", "calculatedTotal",
                               "manualTotal", "discount", "coupon", "storeId", "source", "confirmerId", "status",
                               "paymentStatus", "deliveryStatus", "customStatus", "customFields", "store",
                               "shippingMethod"}));
    EXPECT_EQ(out.dump(),
              R"({"id":"o1","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-01-02T03:04:05.000Z",)"
              R"("metadata":{},"claims":null,"references":[],"customerName":null,"customerPhone":null,)"
              R"("customerEmail":null,"customerNote":null,"customerIp":null,"internalNote":null,)"
              R"("shippingAddress":null,"shippingCity":null,"shippingState":null,"shippingCountry":null,)"
              R"("shippingMethodId":null,"shippingNote":null,"trackingCode":null,"paymentMethodId":null,)"
              R"("shippingType":"home","tags":[],"items":[],"subtotal":1000,"shippingPrice":null,"total":1000,)"
              R"("calculatedTotal":1000,"manualTotal":null,"discount":0,"coupon":null,"storeId":"s1",)"
              R"("source":null,"confirmerId":null,"status":"pending","paymentStatus":"unpaid",)"
              R"("deliveryStatus":"pending","customStatus":null,"customFields":{},"store":null,)"
              R"("shippingMethod":null})");
}

TEST(OrderTest, FullOrderSurvivesAWriteAndReadBack)
{
    const std::string text = minimalOrderWith(Json::parse(R"({
        "metadata": {"note": "call first", "history": []},
        "claims": {"security": {"deviceFingerprint": "fp-1"}},
        "references": ["r1"], "customerName": "Amina", "customerPhone": "0555000000",
        "shippingType": "DESK", "tags": ["vip"],
        "items": [{"productId": "p1", "productName": "Mug", "quantity": 2, "price": 1500.0,
                   "addons": {"Gift box": 1}}],
        "shippingPrice": 400, "manualTotal": 1200.5, "discount": 100,
        "paymentStatus": "paid", "deliveryStatus": "delivering", "customFields": {"size": "XL"},
        "store": {"id": "s1", "name": "Shop", "template_id": "t9"},
        "shippingMethod": {"id": "m1", "createdAt": "2024-01-01T00:00:00Z", "updatedAt": "2024-01-01T00:00:00Z",
                           "name": "Express", "storeId": "s1", "rates": [[400, 600], null, [null, 800]],
                           "status": "published", "policy": "public"}
    })"));
    const Order order = parseModel<Order>(text);
    EXPECT_EQ(order.shippingType, ShippingType::pickup);
    EXPECT_EQ(order.items.front().addons->at("Gift box"), Number(1));
    EXPECT_EQ(order.items.front().toJson()["price"].dump(), "1500.0");
    EXPECT_EQ(order.store["templateId"].dump(), R"("t9")");
    EXPECT_EQ(order.deviceFingerprint(), "fp-1");
    EXPECT_EQ(order.shippingMethod->policy, ShippingMethodPolicy::public_);

    const Order again = modelFromJson<Order>(order.toJson());
    EXPECT_EQ(again, order);
    EXPECT_EQ(again.hash(), order.hash());
    EXPECT_EQ(again.toJson()["shippingType"].dump(), R"("pickup")");
}

TEST(OrderTest, MalformedOrdersFailTheWholeRead)
{
    const std::string cases[] = {
        minimalOrderWith(Json::parse(R"({"status":"Pending"})")),
        minimalOrderWith(Json::parse(R"({"paymentStatus":"refunded"})")),
        minimalOrderWith(Json::parse(R"({"deliveryStatus":"lost"})")),
        minimalOrderWithout("calculatedTotal"),
        minimalOrderWithout("subtotal"),
        minimalOrderWithout("storeId"),
        minimalOrderWithout("status"),
        minimalOrderWithout("items"),
        minimalOrderWith(Json::parse(R"({"items":null})")),
        minimalOrderWith(Json::parse(R"({"items":["p1"]})")),
        minimalOrderWith(Json::parse(R"({"items":[{"productName":"Mug"}]})")),
        minimalOrderWith(Json::parse(R"({"items":[{"productId":"p1","productName":"Mug","addons":{"Box":"1"}}]})")),
        minimalOrderWith(Json::parse(R"({"total":"1000"})")),
        minimalOrderWith(Json::parse(R"({"createdAt":"2024-01-02 25:00"})")),
        minimalOrderWith(Json::parse(R"({"store":"s1"})")),
        minimalOrderWith(Json::parse(R"({"shippingMethod":{"id":"m1"}})")),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<Order>(text), JsonReadError) << text;
}

TEST(OrderTest, ShippingTypeReaderIsTolerant)
{
    struct Case {
        const char* value;
        ShippingType expected;
    } cases[] = {
        {R"("DESK")", ShippingType::pickup},          {R"(" relay ")", ShippingType::pickup},
        {R"("pickup_point")", ShippingType::pickup},  {R"("Pickup-Point")", ShippingType::pickup},
        {R"("stop_desk")", ShippingType::pickup},     {R"("stopdesk")", ShippingType::pickup},
        {R"("Branch")", ShippingType::store},         {R"("instore")", ShippingType::store},
        {R"(" IN_STORE")", ShippingType::store},      {R"("home")", ShippingType::home},
        {R"("pickup")", ShippingType::pickup},        {R"("store")", ShippingType::store},
        {R"("Store")", ShippingType::store},          {R"("stores")", ShippingType::home},
        {R"("express")", ShippingType::home},         {R"("")", ShippingType::home},
        {"1", ShippingType::home},                    {"null", ShippingType::home},
        {"true", ShippingType::home},                 {R"({"type":"desk"})", ShippingType::home},
    };
    for (const auto& c : cases) {
        const Order order = parseModel<Order>(minimalOrderWith(Json::parse(std::string(R"({"shippingType":)") + c.value + "}")));
        EXPECT_EQ(order.shippingType, c.expected) << c.value;
        EXPECT_EQ(order.toJson()["shippingType"].dump(), "\"" + std::string(wireString(c.expected)) + "\"");
    }
}

TEST(OrderTest, EqualityComparesMapsDeeplyAndListsInOrder)
{
    const auto withMeta = [](const char* meta) {
        return parseModel<Order>(minimalOrderWith(Json::parse(std::string(R"({"metadata":)") + meta + "}")));
    };
    const Order a = withMeta(R"({"a":1,"b":{"x":[1,2]}})");
    const Order b = withMeta(R"({"b":{"x":[1.0,2]},"a":1})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, withMeta(R"({"a":1,"b":{"x":[2,1]}})"));

    const auto withItems = [](const char* items) {
        return parseModel<Order>(minimalOrderWith(Json::parse(std::string(R"({"items":)") + items + "}")));
    };
    const char* p1 = R"({"productId":"p1","productName":"A"})";
    const char* p2 = R"({"productId":"p2","productName":"B"})";
    EXPECT_NE(withItems((std::string("[") + p1 + "," + p2 + "]").c_str()),
              withItems((std::string("[") + p2 + "," + p1 + "]").c_str()));
}

TEST(OrderTest, TextFormShowsNoCustomerDataBeyondIdAndName)
{
    const Order order = parseModel<Order>(minimalOrderWith(Json::parse(R"({
        "customerName": "Amina B", "customerPhone": "0555123456", "customerEmail": "amina@example.com",
        "customerIp": "10.1.2.3", "customerNote": "ring twice", "shippingAddress": "12 rue Didouche",
        "shippingCity": "Bab Ezzouar", "shippingState": "Alger", "shippingNote": "gate code 4711",
        "internalNote": "she said 0666999888",
        "metadata": {"delivery": {"payload": {"phone": "0777111222"}}},
        "claims": {"security": {"deviceFingerprint": "fp-secret"}},
        "customFields": {"nationalId": "1987654321"},
        "store": {"id": "s1", "apiKey": "sk-live-abc", "owner": {"email": "owner@example.com"}}
    })")));
    const std::string text = order.toString();
    EXPECT_EQ(text.rfind("Order(id: o1, createdAt: 2024-01-02 03:04:05.000Z", 0), 0u) << text;
    EXPECT_NE(text.find("customerName: Amina B"), std::string::npos);
    EXPECT_NE(text.find("store: Store(id: s1)"), std::string::npos);
    EXPECT_NE(text.find("status: OrderStatus.pending"), std::string::npos);
    for (const char* secret : {"0555123456", "amina@example.com", "10.1.2.3", "ring twice", "Didouche", "Ezzouar",
                               "Alger", "4711", "0666999888", "0777111222", "fp-secret", "1987654321", "sk-live",
                               "owner@example.com"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
}

TEST(OrderTest, MetadataReadersReadTheirEntriesOnDemand)
{
    const Order plain = parseModel<Order>(kMinimalOrder);
    EXPECT_TRUE(plain.history().empty());
    EXPECT_TRUE(plain.customOrderTagHistories().empty());

    const Order order = parseModel<Order>(minimalOrderWith(Json::parse(R"({"metadata": {
        "history": [
            {"createdAt": "2024-01-03T10:00:00", "status": "accepted", "deliveryStatus": "pending",
             "paymentStatus": "unpaid", "message": "Sent", "code": "order.attach:yalidine", "userId": "u1"},
            {"createdAt": "2024-01-02T10:00:00", "status": "pending", "deliveryStatus": "pending",
             "paymentStatus": "unpaid", "message": "Created", "code": "order.create", "userId": "u1"}],
        "customOrderTagHistories": [
            {"tag": {"name": "VIP", "color": 4294901760.0}, "createdAt": "2024-01-02T10:00:00Z"}]
    }})")));
    const auto history = order.history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].code, "order.attach:yalidine");
    EXPECT_FALSE(history[0].createdAt.isUtc());
    EXPECT_EQ(history[1].status, OrderStatus::pending);
    const auto tags = order.customOrderTagHistories();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].tag.color, 4294901760);
    EXPECT_EQ(tags[0].toJson()->at("tag").dump(), R"({"userId":null,"name":"VIP","note":null,"color":4294901760})");

    const Order broken = parseModel<Order>(minimalOrderWith(Json::parse(R"({"metadata": {"history": [
        {"createdAt": "2024-01-03T10:00:00", "status": "accepted", "deliveryStatus": "pending",
         "paymentStatus": "unpaid", "message": "Sent", "userId": "u1"}], "customOrderTagHistories": {}}})")));
    EXPECT_THROW((void)broken.history(), JsonReadError);
    EXPECT_THROW((void)broken.customOrderTagHistories(), JsonReadError);

    const JsonMap storeMetadata = JsonMap(Json::parse(R"({"customOrderTags":[{"name":"VIP","color":-1.5}]})"));
    ASSERT_EQ(customOrderTags(storeMetadata).size(), 1u);
    EXPECT_EQ(customOrderTags(storeMetadata)[0].color, -1);
    EXPECT_TRUE(customOrderTags(JsonMap()).empty());
}

}  // namespace selvo
