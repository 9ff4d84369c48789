#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/products/product.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kMinimalProduct
    = R"({"id":"p1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"p-1",)"
      R"("name":"Shirt","media":[],"storeId":"s1","price":2500})";

std::string productWith(const char* changes)
{
    OrderedJson product = *Json::parse(kMinimalProduct);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        product[key] = value;
    return product.dump();
}

std::string minimalProductWithout(const std::string& key)
{
    OrderedJson product = *Json::parse(kMinimalProduct);
    product.erase(key);
    return product.dump();
}

using selvo::testing::keysOf;

// A variant tree `levels` levels deep: every level has one option whose child is the next level.
std::string nestedVariant(int levels, const char* leafOptionType = "text")
{
    std::string tree = std::string(R"({"options":[{"type":")") + leafOptionType + R"("}]})";
    for (int i = 1; i < levels; ++i)
        tree = R"({"name":"L)" + std::to_string(i) + R"(","options":[{"name":"o","child":)" + tree + "}]}";
    return tree;
}

}  // namespace

TEST(ProductTest, MinimalProductWritesEveryFieldInTableOrderAndReadsBackEqual)
{
    const Product product = parseModel<Product>(kMinimalProduct);
    const Json out = product.toJson();
    EXPECT_EQ(keysOf(out),
        (std::vector<std::string>{"id", "createdAt", "updatedAt", "slug", "decoration", "name", "photoUrl", "media",
            "storeId", "shippingMethodId", "shippingPriceId", "categoryId", "category", "categoryRelation", "title",
            "description", "body", "sku", "barcode", "price", "cost", "discount", "stock", "sold", "views", "likes",
            "variant", "offers", "addons", "dislikes", "status", "type", "integrationsData", "verifiedAt", "blockedAt",
            "metadata", "lor"}));
    EXPECT_EQ(out.dump(),
        R"({"id":"p1","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-01-02T03:04:05.000Z",)"
        R"("slug":"p-1","decoration":null,"name":"Shirt","photoUrl":null,"media":[],"storeId":"s1",)"
        R"("shippingMethodId":null,"shippingPriceId":null,"categoryId":null,"category":null,)"
        R"("categoryRelation":null,"title":null,"description":null,"body":null,"sku":null,"barcode":null,)"
        R"("price":2500,"cost":null,"discount":null,"stock":null,"sold":0,"views":0,"likes":0,)"
        R"("variant":null,"offers":null,"addons":null,"dislikes":0,"status":"draft","type":"physical",)"
        R"("integrationsData":null,"verifiedAt":null,"blockedAt":null,"metadata":{},"lor":null})");
    EXPECT_EQ(modelFromJson<Product>(out), product);
    EXPECT_EQ(parseModel<Product>(productWith(R"({"sold":null,"views":null,"status":null})")), product);
}

TEST(ProductTest, FullProductSurvivesAWriteAndReadBack)
{
    const Product product = parseModel<Product>(productWith(R"({
        "decoration": {"badge": "new", "colors": [1, 2.5]}, "photoUrl": "u/main.png", "media": ["u/1.png", "u/2.png"],
        "shippingMethodId": "m1", "shippingPriceId": "sp1", "categoryId": "c1",
        "category": {"name": "Shirts", "ondarkPhotoUrl": "u/dark.png"},
        "categoryRelation": {"id": "c1", "createdAt": "2024-01-01T00:00:00Z", "updatedAt": "2024-01-01T00:00:00Z",
                             "storeId": "s1", "name": "Shirts", "children": []},
        "title": "T", "description": "D", "body": "# B", "sku": "SKU-1", "barcode": "123",
        "price": 2500.5, "cost": 1000, "discount": 100, "stock": 7, "sold": 3, "views": 10, "likes": 2,
        "variant": {"name": "Color", "view": "list", "required": true, "options": [
            {"name": "Red", "type": "color", "value": 4294901760, "price": 2600, "mustSelectChild": true,
             "child": {"name": "Size", "view": "dropdown", "options": [
                 {"name": "M", "sku": "SKU-1-M", "stock": 2, "sold": 1,
                  "child": {"options": [{"name": "Long", "value": {"cm": 80}}]}},
                 {"name": "L", "hidden": true, "value": "large", "discount": 50}]}},
            {"name": "Photo", "type": "image", "value": {"src": "u/p.png"}}]},
        "offers": [{"code": "two", "title": "Two for less", "subtitle": "s", "price": 4500, "minQuantity": 2,
                    "maxQuantity": 2, "freeShipping": true}],
        "addons": [{"photoUrl": "u/box.png", "title": "Gift box", "subtitle": "s", "stock": 5, "price": 300,
                    "min": 0, "max": 2}],
        "dislikes": 1, "status": "unlisted", "type": "digital",
        "integrationsData": {"metaPixelData": {"ids": ["px1"], "objective": "purchase"},
                             "paymentMethodData": {"enabled": true, "methodIds": ["cod"]}},
        "verifiedAt": "2024-02-01T00:00:00Z", "blockedAt": "2024-03-01T10:00:00",
        "metadata": {"importedFrom": "shop", "n": [1, {"x": null}]},
        "lor": {"totalOrders": 3, "data": [[1, 2, 0]]}
    })"));
    EXPECT_EQ(product.status, ProductStatus::unlisted);
    EXPECT_EQ(product.type, ProductType::digital);
    const ProductVariant& level = *product.variant;
    EXPECT_EQ(level.view, ProductVariantView::list);
    EXPECT_EQ(level.options[0].type, VariantOptionType::color);
    const ProductVariant& sizes = *level.options[0].child;
    EXPECT_EQ(sizes.name, "Size");
    EXPECT_EQ(sizes.options[0].child->options[0].value, Json::parse(R"({"cm":80})"));
    EXPECT_EQ(sizes.options[1].value, Json("large"));
    EXPECT_FALSE(product.blockedAt->isUtc());
    EXPECT_EQ(product.toJson()["price"].dump(), "2500.5");
    EXPECT_EQ(product.toJson()["variant"]["options"].at(0)["value"].dump(), "4294901760");

    const Product again = modelFromJson<Product>(product.toJson());
    EXPECT_EQ(again, product);
    EXPECT_EQ(again.hash(), product.hash());
    EXPECT_EQ(again.toJson(), product.toJson());

    const auto optionValue = [](const char* value) {
        return parseModel<ProductVariant>(std::string(R"({"options":[{"value":)") + value + "}]}");
    };
    EXPECT_EQ(optionValue(R"({"a":1,"b":[2,3]})"), optionValue(R"({"b":[2.0,3],"a":1})"));
    EXPECT_NE(optionValue(R"({"a":1,"b":[2,3]})"), optionValue(R"({"a":1,"b":[3,2]})"));
    EXPECT_NE(optionValue("7"), optionValue(R"("7")"));
}

TEST(ProductTest, OffersAndAddonsKeepNullApartFromEmpty)
{
    const Product product = parseModel<Product>(productWith(R"({"offers":null,"addons":[]})"));
    EXPECT_FALSE(product.offers);
    ASSERT_TRUE(product.addons);
    EXPECT_TRUE(product.addons->empty());
    EXPECT_EQ(product.toJson()["offers"].dump(), "null");
    EXPECT_EQ(product.toJson()["addons"].dump(), "[]");
    EXPECT_NE(product, parseModel<Product>(productWith(R"({"offers":null,"addons":null})")));
}

TEST(ProductTest, MalformedProductsFailTheWholeRead)
{
    std::vector<std::string> cases;
    for (const char* key : {"id", "createdAt", "updatedAt", "slug", "name", "media", "storeId", "price"})
        cases.push_back(minimalProductWithout(key));
    for (const char* changes : {
             R"({"media":null})",
             R"({"media":[1]})",
             R"({"price":"2500"})",
             R"({"status":"Draft"})",
             R"({"type":"bundle"})",
             R"({"createdAt":"yesterday"})",
             R"({"verifiedAt":"2024-13-01"})",
             R"({"category":{"description":"no name"}})",
             R"({"categoryRelation":"c1"})",
             R"({"categoryRelation":{"id":"c1"}})",
             R"({"variant":[]})",
             R"({"variant":{"view":"grid"}})",
             R"({"variant":{"options":[{"child":"L2"}]}})",
             R"({"variant":{"options":[{"price":"10"}]}})",
             R"({"offers":[{"title":"No code"}]})",
             R"({"addons":[{"price":300}]})",
             R"({"integrationsData":{"metaPixelData":{"objective":"placeAnOrder"}}})",
         })
        cases.push_back(productWith(changes));
    // An option type in another letter case, three levels down.
    cases.push_back(productWith(("{\"variant\":" + nestedVariant(3, "Color") + "}").c_str()));
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<Product>(text), JsonReadError) << text;
}

TEST(ProductTest, OrdersReportIsReadTolerantly)
{
    for (const char* lor : {R"("n/a")", "[]", "5", "null"})
        EXPECT_FALSE(parseModel<Product>(productWith((std::string(R"({"lor":)") + lor + "}").c_str())).lor) << lor;
    const Product withReport = parseModel<Product>(productWith(R"({"lor":{"total_orders":"7","rows":[[1,2]]}})"));
    ASSERT_TRUE(withReport.lor);
    EXPECT_EQ(withReport.lor->totalOrders, 7);
    EXPECT_EQ(withReport.toJson()["lor"].dump(),
        R"({"lastSync":"","lastItemDate":"","totalOrders":7,"data":[{"completed":1,"cancelled":2,"rest":0}]})");
    EXPECT_EQ(modelFromJson<Product>(withReport.toJson()), withReport);
}

TEST(ProductTest, VariantLevelsAndOptionsTakeTheirDefaults)
{
    const auto level = parseModel<ProductVariant>(R"({"options":[{}, {"name":"Blue","sold":null}]})");
    EXPECT_EQ(level.name, "option");
    EXPECT_EQ(level.view, ProductVariantView::chips);
    EXPECT_FALSE(level.required);
    ASSERT_EQ(level.options.size(), 2u);
    EXPECT_EQ(level.options[0].name, "option");
    EXPECT_EQ(level.options[0].type, VariantOptionType::text);
    EXPECT_FALSE(level.options[0].sold);
    EXPECT_FALSE(level.options[0].child);
    EXPECT_TRUE(level.options[0].value.isNull());

    // A level built by an editor with only its options equals the one read.
    const ProductVariant built{.options = {ProductVariantOption{}, ProductVariantOption{.name = "Blue"}}};
    EXPECT_EQ(built, level);
    EXPECT_EQ(built.hash(), level.hash());
    EXPECT_TRUE(parseModel<ProductVariant>(R"({"options":null})").options.empty());

    const auto changed = level.options[1].copyWith([](ProductVariantOption& o) {
        o.child = ProductVariant{.name = "Size"};
        o.price = 100;
    });
    EXPECT_EQ(changed.toJson()["child"].dump(), R"({"name":"Size","view":"chips","required":false,"options":[]})");
    EXPECT_FALSE(level.options[1].child);
}

TEST(ProductTest, VariantTreeRefusesInputNestedTooDeep)
{
    const auto deep = parseModel<ProductVariant>(nestedVariant(30));
    int levels = 1;
    for (const ProductVariant* at = &deep; at->options.front().child; at = at->options.front().child.get())
        ++levels;
    EXPECT_EQ(levels, 30);
    EXPECT_EQ(modelFromJson<ProductVariant>(deep.toJson()), deep);

    EXPECT_THROW((void)parseModel<ProductVariant>(nestedVariant(40)), JsonReadError);
    EXPECT_THROW(
        (void)parseModel<Product>(productWith(("{\"variant\":" + nestedVariant(1000) + "}").c_str())), JsonReadError);
}

TEST(ProductTest, TextFormNamesEveryField)
{
    const Product product = parseModel<Product>(productWith(R"({"category":{"name":"Shirts"}})"));
    const std::string text = product.toString();
    EXPECT_EQ(text.rfind("Product(id: p1, createdAt: 2024-01-02 03:04:05.000Z, updatedAt: ", 0), 0u) << text;
    EXPECT_NE(text.find("category: EmbaddedCategory(name: Shirts, "), std::string::npos) << text;
    EXPECT_NE(text.find("status: ProductStatus.draft, type: ProductType.physical"), std::string::npos) << text;
    EXPECT_NE(text.find("offers: null"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("metadata: {}, lor: null)")) << text;
}

}  // namespace selvo
