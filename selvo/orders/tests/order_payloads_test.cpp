#include "selvo/core/model/update_body.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_update.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

TEST(OrderPayloadsTest, UpdateBodyCarriesOnlyWhatChanges)
{
    struct Case {
        OrderUpdate update;
        const char* body;
    } cases[] = {
        {{.storeId = "s1", .status = OrderStatus::accepted}, R"({"storeId":"s1","status":"accepted"})"},
        {{.manualTotal = std::nullopt, .setToNull = {"manualTotal"}}, R"({"manualTotal":null})"},
        {{.manualTotal = Number(1200), .setToNull = {"manualTotal"}}, R"({"manualTotal":1200})"},
        {{.shippingType = ShippingType::pickup}, R"({"shippingType":"pickup"})"},
        {{.shippingType = std::nullopt}, "{}"},
        {{.metadata = JsonMap()}, R"({"metadata":{}})"},
        {{.setToNull = {"nothingLikeThis"}}, "{}"},
        {{}, "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUpdateJson(c.update).dump(), c.body) << c.update;
}

TEST(OrderPayloadsTest, UpdateWritesAllThirtyTwoKeysAndPrintsSetToNull)
{
    const OrderUpdate update{.customerPhone = "0555123456", .setToNull = {"manualTotal"}};
    const Json all = update.toJson();
    EXPECT_EQ(all.size(), 32u);
    EXPECT_FALSE(all.contains("setToNull"));
    EXPECT_EQ(all->items().begin().key(), "customerName");
    EXPECT_TRUE(all["references"].isNull());
    const std::string text = update.toString();
    EXPECT_EQ(text.find("0555123456"), std::string::npos) << text;
    EXPECT_NE(text.find(", setToNull: [manualTotal])"), std::string::npos) << text;
}

TEST(OrderPayloadsTest, CreateWritesEveryKeyNullsIncluded)
{
    const OrderCreate create{.shippingType = ShippingType::store,
                             .items = {OrderItem{.productId = "p1", .productName = "Mug", .quantity = 2}},
                             .metadata = JsonMap{{"note", "x"}}};
    EXPECT_EQ(create.toJson().dump(),
              R"({"id":null,"customerName":null,"shippingNote":null,"customerPhone":null,"customerEmail":null,)"
              R"("customerNote":null,"customerIp":null,"shippingAddress":null,"shippingCity":null,)"
              R"("shippingState":null,"shippingCountry":null,"shippingType":"store","shippingMethodId":null,)"
              R"("trackingCode":null,"paymentMethodId":null,"items":[{"productId":"p1","productName":"Mug",)"
              R"("productPhotoUrl":null,"variantPath":null,"offerCode":null,"offerName":null,"sku":null,)"
              R"("quantity":2,"price":0,"discount":0,"addons":null}],"internalNote":null,"tags":null,)"
              R"("subtotal":null,"shippingPrice":null,"total":null,"manualTotal":null,"discount":null,)"
              R"("coupon":null,"storeId":null,"source":null,"status":null,"paymentStatus":null,)"
              R"("deliveryStatus":null,"customFields":null,"metadata":{"note":"x"},"references":null})");
    EXPECT_EQ(create, OrderCreate(create));
    EXPECT_NE(create, OrderCreate{});
}

}  // namespace selvo
