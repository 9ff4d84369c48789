#include "selvo/core/model/update_body.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_update.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

using selvo::testing::keysOf;

TEST(ProductPayloadsTest, CreateWritesAllKeysWithNulls)
{
    EXPECT_EQ(ProductCreate{}.toJson().dump(),
        R"({"id":null,"name":null,"slug":null,"decoration":null,"photoUrl":null,"media":[],"storeId":null,)"
        R"("shippingMethodId":null,"shippingPriceId":null,"categoryId":null,"category":null,"title":null,)"
        R"("description":null,"body":null,"sku":null,"barcode":null,"price":null,"cost":null,)"
        R"("discount":null,"stock":null,"variant":null,"offers":null,"addons":null,)"
        R"("integrationsData":null,"status":"draft","type":"physical","metadata":{}})");

    const ProductCreate create{
        .name = "Shirt",
        .slug = "shirt",
        .media = {"u/1.png"},
        .storeId = "s1",
        .category = EmbaddedCategory{.name = "Shirts"},
        .price = 2500,
        .variant = ProductVariant{.name = "Size", .options = {ProductVariantOption{.name = "M"}}},
        .offers = List<ProductOffer>{},
        .integrationsData = IntegrationsData{.paymentMethodData = PaymentMethodData{.methodIds = {"cod"}}},
        .status = ProductStatus::published,
        .type = ProductType::service,
        .metadata = JsonMap{{"source", "import"}},
    };
    const Json out = create.toJson();
    EXPECT_EQ(out->size(), 27u);
    EXPECT_EQ(out["status"].dump(), R"("published")");
    EXPECT_EQ(out["type"].dump(), R"("service")");
    EXPECT_EQ(out["offers"].dump(), "[]");
    EXPECT_EQ(out["category"].dump(),
        R"({"name":"Shirts","description":null,"photoUrl":null,"ondarkPhotoUrl":null,"metadata":{}})");
    EXPECT_EQ(out["variant"]["options"].at(0)["name"].dump(), R"("M")");
    EXPECT_EQ(out["integrationsData"]["paymentMethodData"].dump(), R"({"enabled":false,"methodIds":["cod"]})");
}

TEST(ProductPayloadsTest, UpdateWritesEveryKeyButSetToNull)
{
    const ProductUpdate update{
        .name = "n",
        .slug = "s",
        .decoration = Json::object({{"a", 1}}),
        .photoUrl = "p",
        .media = List<std::string>{},
        .storeId = "s1",
        .shippingMethodId = "m",
        .shippingPriceId = "sp",
        .categoryId = "c",
        .category = EmbaddedCategory{.name = "C"},
        .title = "t",
        .description = "d",
        .body = "b",
        .sku = "k",
        .barcode = "bc",
        .price = 1,
        .cost = 2,
        .discount = 3,
        .stock = 4,
        .variant = ProductVariant{},
        .offers = List<ProductOffer>{},
        .addons = List<ProductAddon>{},
        .integrationsData = IntegrationsData{},
        .status = ProductStatus::archived,
        .type = ProductType::digital,
        .metadata = JsonMap{},
        .setToNull = {"sku"},
    };
    EXPECT_EQ(keysOf(update.toJson()),
        (std::vector<std::string>{"name", "slug", "decoration", "photoUrl", "media", "storeId", "shippingMethodId",
            "shippingPriceId", "categoryId", "category", "title", "description", "body", "sku", "barcode", "price",
            "cost", "discount", "stock", "variant", "offers", "addons", "integrationsData", "status", "type",
            "metadata"}));
    EXPECT_EQ(toUpdateJson(update)->size(), 26u);
    EXPECT_EQ(toUpdateJson(update)["sku"].dump(), R"("k")");
}

TEST(ProductPayloadsTest, UpdateBodyKeepsValuesAndNamedNulls)
{
    struct Case {
        ProductUpdate update;
        const char* body;
    } cases[] = {
        {{}, "{}"},
        {{.status = ProductStatus::archived}, R"({"status":"archived"})"},
        {{.storeId = "s2", .status = ProductStatus::published}, R"({"storeId":"s2","status":"published"})"},
        {{.setToNull = {"categoryId"}}, R"({"categoryId":null})"},
        {{.categoryId = "c9", .setToNull = {"categoryId"}}, R"({"categoryId":"c9"})"},
        {{.offers = List<ProductOffer>{}}, R"({"offers":[]})"},
        {{.media = List<std::string>{}, .setToNull = {"offers", "variant", "nonsense"}},
            R"({"media":[],"variant":null,"offers":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUpdateJson(c.update).dump(), c.body) << c.update;
}

TEST(ProductPayloadsTest, UpdateTextFormEndsWithSetToNull)
{
    const ProductUpdate update{.name = "Shirt", .setToNull = {"categoryId", "sku"}};
    const std::string text = update.toString();
    EXPECT_EQ(text.rfind("ProductUpdate(name: Shirt, slug: null", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(", metadata: null, setToNull: [categoryId, sku])")) << text;
}

}  // namespace selvo
