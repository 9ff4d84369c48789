#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo/product_landing_pages/landing_page_defaults.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class CatalogueRepositoriesTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
};

}  // namespace

TEST_F(CatalogueRepositoriesTest, RootClientHoldsTheCatalogueRepositories)
{
    EXPECT_EQ(sv.products.resource(), "products");
    EXPECT_EQ(sv.productLandingPages.resource(), "product_landing_pages");
    EXPECT_EQ(sv.productLandingPageTemplates.resource(), "product_landing_page_templates");
    EXPECT_EQ(sv.imagePromptTemplates.resource(), "image_prompt_templates");
    EXPECT_EQ(&sv.products.client(), &sv.client);
}

TEST_F(CatalogueRepositoriesTest, ProductsTravelAsPayloadsAndReadBackAsModels)
{
    ProductRepository products(client);
    const Product created = runTask(products.create(
        {.name = "Shirt", .slug = "shirt", .storeId = "s1", .price = 2500, .offers = List<ProductOffer>{}}));
    const auto posted = sharedServer().requests("POST", "/products");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json().size(), 27u);
    EXPECT_EQ(created.name, "Shirt");
    EXPECT_EQ(created.price, Number(2500));
    EXPECT_TRUE(created.offers && created.offers->empty());
    EXPECT_FALSE(created.addons);

    const Product archived = runTask(
        products.update({.status = ProductStatus::archived, .setToNull = {"sku"}}, QString::fromStdString(created.id)));
    const auto put = sharedServer().requests("PUT", "/products/" + created.id);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].body, R"({"sku":null,"status":"archived"})");
    EXPECT_EQ(archived.status, ProductStatus::archived);

    const auto page = runTask(products.list(1, 20, Json::object({{"storeId", "s1"}})));
    ASSERT_EQ(page.data.size(), 1u);
    EXPECT_EQ(page.data.front(), archived);
}

TEST_F(CatalogueRepositoriesTest, LandingPagesCarryTheirDocument)
{
    ProductLandingPageRepository pages(client);
    const JsonMap document = defaultsWithImageUrl("u/hero.png");
    const ProductLandingPage created
        = runTask(pages.create({.name = "Summer", .defaults = document, .productId = "p1", .storeId = "s1"}));
    EXPECT_EQ(created.defaults, document);
    EXPECT_EQ(runTask(pages.find(QString::fromStdString(created.id))), created);

    const ProductLandingPage renamed = runTask(pages.update({.name = "Winter"}, QString::fromStdString(created.id)));
    EXPECT_EQ(
        sharedServer().requests("PUT", "/product_landing_pages/" + created.id).at(0).body, R"({"name":"Winter"})");
    EXPECT_EQ(renamed.name, "Winter");
    EXPECT_EQ(renamed.defaults, document);
}

TEST_F(CatalogueRepositoriesTest, TemplatesAreListed)
{
    sharedServer().seed("product_landing_page_templates", nlohmann::ordered_json::parse(R"([
        {"id":"t1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z","name":"Bold",
         "description":"One picture","imageUrl":"u/t1.png","defaults":{}}])"));
    sharedServer().seed("image_prompt_templates", nlohmann::ordered_json::parse(R"([
        {"id":"i1","name":"Studio","prompt":"On white","tags":["clean",1],"preview_image_url":"u/i1.png",
         "attachments":[{"type":"store","value":"s1"},"x"],
         "createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"}])"));
    ProductLandingPageTemplateRepository templates(client);
    ImagePromptTemplateRepository prompts(client);
    EXPECT_EQ(runTask(templates.list()).data.at(0).imageUrl, "u/t1.png");
    const auto listed = runTask(prompts.list());
    ASSERT_EQ(listed.data.size(), 1u);
    EXPECT_EQ(listed.data[0].previewImageUrl, "u/i1.png");
    EXPECT_EQ(listed.data[0].tags.vector(), (std::vector<std::string>{"clean", "1"}));
    EXPECT_EQ(listed.data[0].attachments.size(), 1u);
}

}  // namespace selvo
