#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"
#include "selvo/core/http_client.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/product_landing_pages/product_landing_page_template_create.h"
#include "selvo/product_landing_pages/product_landing_page_template_update.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"

#include "testing/json_keys.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kMinimalPage
    = R"({"id":"lp1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","name":"Summer",)"
      R"("defaults":{"pages":{}},"productId":"p1","storeId":"s1"})";

constexpr const char* kTemplate
    = R"({"id":"t1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z","name":"Bold",)"
      R"("description":"One picture","imageUrl":"u/t1.png","defaults":{"props":{}}})";

constexpr const char* kProduct
    = R"({"id":"p1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"p-1",)"
      R"("name":"Shirt","media":[],"storeId":"s1","price":2500})";

std::string pageWith(const std::string& changes)
{
    OrderedJson page = *Json::parse(kMinimalPage);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        page[key] = value;
    return page.dump();
}

using selvo::testing::keysOf;

}  // namespace

TEST(ProductLandingPageTest, MinimalPageWritesEveryFieldInTableOrder)
{
    const auto page = parseModel<ProductLandingPage>(kMinimalPage);
    EXPECT_FALSE(page.schema);
    EXPECT_EQ(page.toJson().dump(),
        R"({"id":"lp1","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-01-02T03:04:05.000Z",)"
        R"("name":"Summer","description":null,"templateId":null,"schema":null,"defaults":{"pages":{}},)"
        R"("productId":"p1","storeId":"s1","template":null,"product":null,"store":null,"lor":null})");
    EXPECT_EQ(modelFromJson<ProductLandingPage>(page.toJson()), page);
    EXPECT_TRUE(parseModel<ProductLandingPage>(pageWith(R"({"defaults":{}})")).defaults.empty());
}

TEST(ProductLandingPageTest, FullPageSurvivesAWriteAndReadBack)
{
    const auto page = parseModel<ProductLandingPage>(
        pageWith(std::string(R"({"description":"d","templateId":"t1","schema":{"v":2},"template":)") + kTemplate
            + R"(,"product":)" + kProduct + R"(,"store":{"id":"s1","name":"Shop","template_id":"st9"},)"
            + R"("lor":{"totalOrders":4}})"));
    EXPECT_EQ(page.pageTemplate->imageUrl, "u/t1.png");
    EXPECT_EQ(page.product->price, Number(2500));
    EXPECT_EQ(page.store["templateId"].dump(), R"("st9")");
    EXPECT_EQ(page.lor->totalOrders, 4);
    EXPECT_EQ(keysOf(page.toJson()["template"]),
        (std::vector<std::string>{
            "id", "createdAt", "updatedAt", "name", "description", "imageUrl", "schema", "defaults"}));
    const auto again = modelFromJson<ProductLandingPage>(page.toJson());
    EXPECT_EQ(again, page);
    EXPECT_EQ(again.hash(), page.hash());

    const auto renamed = page.copyWith([](ProductLandingPage& p) { p.name = "Winter"; });
    EXPECT_EQ(renamed.name, "Winter");
    EXPECT_EQ(renamed.product, page.product);
}

TEST(ProductLandingPageTest, EmbeddedRecordsAreReadTolerantlyButStrictlyWhenObjects)
{
    for (const char* value : {R"("p1")", "[]", "1", "null"}) {
        const auto page = parseModel<ProductLandingPage>(pageWith(std::string(R"({"product":)") + value
            + R"(,"template":)" + value + R"(,"store":)" + value + R"(,"lor":)" + value + "}"));
        EXPECT_FALSE(page.product) << value;
        EXPECT_FALSE(page.pageTemplate) << value;
        EXPECT_TRUE(page.store.isNull()) << value;
        EXPECT_FALSE(page.lor) << value;
    }
    const auto both = parseModel<ProductLandingPage>(
        pageWith(R"({"store":{"id":"s1","templateId":"own","template_id":"legacy"}})"));
    EXPECT_EQ(both.store["templateId"].dump(), R"("own")");

    OrderedJson noPrice = *Json::parse(kProduct);
    noPrice.erase("price");
    OrderedJson noImage = *Json::parse(kTemplate);
    noImage.erase("imageUrl");
    OrderedJson nullDescription = *Json::parse(kTemplate);
    nullDescription["description"] = nullptr;
    const std::string cases[] = {
        pageWith(R"({"product":)" + noPrice.dump() + "}"),
        pageWith(R"({"template":)" + noImage.dump() + "}"),
        pageWith(R"({"template":)" + nullDescription.dump() + "}"),
        pageWith(R"({"defaults":null})"),
        pageWith(R"({"defaults":[]})"),
        pageWith(R"({"schema":"v2"})"),
        pageWith(R"({"productId":null})"),
        pageWith(R"({"name":7})"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<ProductLandingPage>(text), JsonReadError) << text;
    EXPECT_THROW((void)parseModel<ProductLandingPageTemplate>(noImage.dump()), JsonReadError);
    EXPECT_THROW((void)parseModel<ProductLandingPageTemplate>(nullDescription.dump()), JsonReadError);
}

TEST(ProductLandingPageTest, TextFormShowsTheStoreByItsId)
{
    const auto page
        = parseModel<ProductLandingPage>(pageWith(R"({"store":{"id":"s1","apiKey":"sk-live-1","name":"Shop"}})"));
    const std::string text = page.toString();
    EXPECT_EQ(text.rfind("ProductLandingPage(id: lp1, ", 0), 0u) << text;
    EXPECT_NE(text.find("store: Store(id: s1)"), std::string::npos) << text;
    EXPECT_EQ(text.find("sk-live"), std::string::npos) << text;
}

TEST(ProductLandingPagePayloadsTest, CreateAndUpdateBodies)
{
    const JsonMap document{{"pages", Json::object()}};
    const ProductLandingPageCreate create{.name = "Summer", .defaults = document, .productId = "p1", .storeId = "s1"};
    EXPECT_EQ(create.toJson().dump(),
        R"({"name":"Summer","description":null,"templateId":null,"schema":null,"defaults":{"pages":{}},)"
        R"("productId":"p1","storeId":"s1"})");

    const ProductLandingPageUpdate full{.name = "n",
        .description = "d",
        .templateId = "t",
        .schema = JsonMap{},
        .defaults = JsonMap{},
        .setToNull = {"x"},
        .productId = "p",
        .storeId = "s"};
    EXPECT_EQ(keysOf(full.toJson()),
        (std::vector<std::string>{"name", "description", "templateId", "schema", "defaults", "productId", "storeId"}));

    struct Case {
        ProductLandingPageUpdate update;
        const char* body;
    } cases[] = {
        {{.name = "Winter"}, R"({"name":"Winter"})"},
        {{.defaults = document}, R"({"defaults":{"pages":{}}})"},
        {{.name = "W", .defaults = document}, R"({"name":"W","defaults":{"pages":{}}})"},
        {{.setToNull = {"description", "templateId"}}, R"({"description":null,"templateId":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUpdateJson(c.update).dump(), c.body) << c.update;

    EXPECT_EQ(ProductLandingPageTemplateCreate{.name = "Bold"}.toJson().dump(),
        R"({"name":"Bold","description":null,"imageUrl":null,"schema":null,"defaults":{}})");
    EXPECT_EQ(
        toUpdateJson(ProductLandingPageTemplateUpdate{.imageUrl = "u/x.png"}).dump(), R"({"imageUrl":"u/x.png"})");
}

// A product with more pages than one read holds: the newest come, newest first,
// from a platform that orders its answer only when asked, and from one that
// answers the newest in an order of its own.
TEST(ProductLandingPageRepositoryTest, TheNewestOfAProductAreReadNewestFirst)
{
    using nlohmann::ordered_json;
    auto& server = selvo::testing::sharedServer();
    const auto at = [](int minute) {
        return "2026-01-01T" + std::to_string(10 + minute / 60) + ":" + (minute % 60 < 10 ? "0" : "") +
               std::to_string(minute % 60) + ":00.000Z";
    };
    // Stored oldest first, the newest in the middle.
    std::vector<ordered_json> stored;
    for (const int minute : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                             26, 27, 28, 29, 90, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                             48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59})
        stored.push_back({{"id", "lp" + std::to_string(minute)}, {"createdAt", at(minute)}, {"updatedAt", at(minute)},
                          {"name", "Summer"}, {"defaults", ordered_json::object()}, {"productId", "p1"}, {"storeId", "s1"}});
    const auto newestFirst = [](std::vector<ordered_json> pages) {
        std::stable_sort(pages.begin(), pages.end(), [](const ordered_json& a, const ordered_json& b) {
            return a["createdAt"].get<std::string>() > b["createdAt"].get<std::string>();
        });
        return pages;
    };
    const struct {
        const char* name;
        std::function<std::vector<ordered_json>(const selvo::testing::LoggedRequest&)> answer;
    } cases[] = {
        {"ordered only when asked",
         [&](const selvo::testing::LoggedRequest& request) {
             const bool asked = request.queryValues("orderBy") == std::vector<std::string>{"createdAt"} &&
                                request.queryValues("orderDirection") == std::vector<std::string>{"desc"};
             return asked ? newestFirst(stored) : stored;
         }},
        {"the newest in an order of its own",
         [&](const selvo::testing::LoggedRequest&) {
             std::vector<ordered_json> newest = newestFirst(stored);
             newest.resize(50);
             std::reverse(newest.begin(), newest.end());
             return newest;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        server.route("GET", "/product_landing_pages", [&c](const selvo::testing::LoggedRequest& request) {
            std::vector<ordered_json> pages = c.answer(request);
            pages.resize(std::min<std::size_t>(pages.size(), 50));
            return std::optional(selvo::testing::Answer::json(200, {{"data", pages}, {"meta", {{"total", 61}}}}));
        });
        HttpClient client{QString::fromStdString(server.apiBase())};
        ProductLandingPageRepository pages{client};
        const auto newest = selvo::testing::runTask(pages.newestOfProduct(QStringLiteral("s1"), QStringLiteral("p1")));
        ASSERT_EQ(newest.data.size(), 50u);
        EXPECT_EQ(newest.data.front().id, "lp90");
        EXPECT_EQ(newest.data[1].id, "lp59");
        EXPECT_EQ(newest.data.back().id, "lp11");
    }
}

}  // namespace selvo
