#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/selvo.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/store_templates/store_template_create.h"
#include "selvo/store_templates/store_template_install_result.h"
#include "selvo/store_templates/store_template_update.h"
#include "selvo/store_templates/store_templates_repository.h"

#include "testing/json_keys.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

constexpr std::string_view kSnake = R"({
    "id": "t1", "store_id": "s1", "user_id": "u1", "title": "Modern", "subtitle": null, "body": "All pages",
    "category": "fashion", "tags": ["dark", 2], "image_url": "https://cdn/cover.png", "screenshots": [],
    "demo_url": "https://demo", "price": 2500, "discount": 12.5, "license": "single", "schema": {"pages": []},
    "data": {"home": {"blocks": [1]}}, "policy": "Unlisted", "parent_id": "t0", "version": 4,
    "created_at": "2024-01-02T03:04:05Z", "updated_at": "2024-01-03T03:04:05Z", "deleted_at": null
})";

constexpr std::string_view kMinimal = R"({"id":"t1","storeId":"s1","userId":"u1","title":"Modern"})";

StoreTemplate templateWith(const char* changes)
{
    OrderedJson object = *Json::parse(kMinimal);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        object[key] = value;
    return parseModel<StoreTemplate>(object.dump());
}

}  // namespace

TEST(StoreTemplateTest, SnakeCaseKeysAreReadAndCamelCaseKeysWritten)
{
    const StoreTemplate listing = parseModel<StoreTemplate>(kSnake);
    EXPECT_EQ(listing.storeId, "s1");
    EXPECT_EQ(listing.userId, "u1");
    EXPECT_EQ(listing.policy, TemplateComponentPolicy::unlisted);
    const Json out = listing.toJson();
    EXPECT_EQ(out.dump(),
              R"({"id":"t1","storeId":"s1","userId":"u1","title":"Modern","subtitle":null,"body":"All pages",)"
              R"("category":"fashion","tags":["dark","2"],"imageUrl":"https://cdn/cover.png","screenshots":[],)"
              R"("demoUrl":"https://demo","price":2500,"discount":12.5,"license":"single","schema":{"pages":[]},)"
              R"("data":{"home":{"blocks":[1]}},"policy":"unlisted","parentId":"t0","version":4,)"
              R"("createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-01-03T03:04:05.000Z","deletedAt":null})");
    EXPECT_EQ(modelFromJson<StoreTemplate>(out).toJson().dump(), out.dump());

    const StoreTemplate ids = parseModel<StoreTemplate>(R"({"id":"t1","store_id":"s1","user_id":"u1","title":"T"})");
    const std::vector<std::string> keys = keysOf(ids.toJson());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "storeId"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "store_id"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "user_id"), keys.end());
}

TEST(StoreTemplateTest, LenientValuesTakeTheirDefaults)
{
    EXPECT_EQ(templateWith(R"({"tags":[1,"a",null]})").tags, (List<std::string>{"1", "a"}));
    EXPECT_TRUE(templateWith(R"({"tags":"a"})").tags.empty());
    EXPECT_TRUE(templateWith(R"({"schema":[]})").schema.empty());
    EXPECT_TRUE(templateWith("{}").data.empty());
    EXPECT_EQ(templateWith(R"({"schema":"x"})").toJson()["schema"].dump(), "{}");
    EXPECT_EQ(templateWith(R"({"version":2.9})").version, 2);
    EXPECT_EQ(templateWith("{}").version, 1);
    EXPECT_EQ(templateWith(R"({"policy":" PUBLIC "})").policy, TemplateComponentPolicy::public_);
    EXPECT_EQ(templateWith(R"({"policy":"archived"})").policy, TemplateComponentPolicy::private_);
    EXPECT_FALSE(templateWith(R"({"updatedAt":"bad"})").updatedAt);
    for (const char* created : {R"({"createdAt":""})", R"({"createdAt":"not a date"})"}) {
        const DateTime before = DateTime::nowLocal();
        const DateTime read = templateWith(created).createdAt;
        EXPECT_TRUE(before <= read && read <= DateTime::nowLocal()) << created;
    }

    const char* broken[] = {
        R"({"id":"t1","storeId":"s1","title":"T"})",
        R"({"id":"t1","storeId":"s1","userId":"u1"})",
        R"({"id":"t1","storeId":"s1","userId":"u1","title":"T","price":"free"})",
        R"({"id":"t1","storeId":"s1","userId":"u1","title":"T","discount":[]})",
        R"({"id":"t1","storeId":"s1","userId":"u1","title":"T","version":"4"})",
        R"({"id":"t1","storeId":"s1","userId":"u1","title":"T","license":1})",
        R"({"id":"t1","storeId":"s1","userId":"u1","title":"T","policy":true})",
    };
    for (const char* text : broken)
        EXPECT_THROW((void)parseModel<StoreTemplate>(text), JsonReadError) << text;
}

TEST(StoreTemplateTest, EqualOnlyToItselfSoHoldersShareOneInstance)
{
    const StoreTemplate a = parseModel<StoreTemplate>(kSnake);
    const StoreTemplate b = parseModel<StoreTemplate>(kSnake);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    const Box<StoreTemplate> held(a);
    const Box<StoreTemplate> copy = held;
    EXPECT_TRUE(held == copy);
    EXPECT_FALSE(held == Box<StoreTemplate>(b));
    EXPECT_EQ(held->hash(), copy->hash());
    EXPECT_EQ(a.toString(), "StoreTemplate(id: t1)");
}

TEST(StoreTemplateTest, InstallResultNeedsBothObjects)
{
    const auto result = parseModel<StoreTemplateInstallResult>(
        std::string(R"({"storeTemplate":)") + std::string(kSnake) + R"(,"store":{"id":"s1","templateId":"t1"}})");
    EXPECT_EQ(result.storeTemplate.id, "t1");
    EXPECT_EQ(result.store.json(), Json::parse(R"({"id":"s1","templateId":"t1"})"));

    const char* broken[] = {
        R"({"store":{"id":"s1"}})",
        R"({"storeTemplate":{"id":"t1","storeId":"s1","userId":"u1","title":"T"}})",
        R"({"storeTemplate":{"id":"t1","storeId":"s1","userId":"u1","title":"T"},"store":"s1"})",
        R"({"storeTemplate":{},"store":{}})",
        R"({"storeTemplate":"t1","store":{}})",
    };
    for (const char* text : broken)
        EXPECT_THROW((void)parseModel<StoreTemplateInstallResult>(text), JsonReadError) << text;
}

TEST(StoreTemplateTest, PayloadsWriteTheirKeysInOrder)
{
    const StoreTemplateCreate create{.storeId = "s1", .title = "Modern", .policy = TemplateComponentPolicy::public_};
    EXPECT_EQ(create.toJson().dump(),
              R"({"storeId":"s1","title":"Modern","subtitle":null,"body":null,"category":null,"tags":[],)"
              R"("imageUrl":null,"screenshots":[],"demoUrl":null,"price":0,"discount":null,"license":null,)"
              R"("schema":{},"data":{},"policy":"public","parentId":null})");

    const StoreTemplateUpdate full{.title = "a", .subtitle = "b", .body = "c", .category = "d",
                                   .tags = List<std::string>{}, .imageUrl = "e", .screenshots = List<std::string>{},
                                   .demoUrl = "f", .price = 1.5, .discount = 0, .license = "g",
                                   .schema = JsonMap{}, .data = JsonMap{{"x", 1}}};
    EXPECT_EQ(keysOf(full.toJson()),
              (std::vector<std::string>{"title", "subtitle", "body", "category", "tags", "imageUrl", "screenshots",
                                        "demoUrl", "price", "discount", "license", "schema", "data", "policy"}));
    // Every update carries the policy.
    EXPECT_EQ(toUpdateJson(StoreTemplateUpdate{.title = "New"}).dump(), R"({"title":"New","policy":"private"})");
    const StoreTemplateUpdate clearing{.policy = TemplateComponentPolicy::deprecated, .setToNull = {"demoUrl"}};
    EXPECT_EQ(toUpdateJson(clearing).dump(),
              R"({"demoUrl":null,"policy":"deprecated"})");
}

TEST(StoreTemplateTest, RepositoryReadsMarketplaceAnswers)
{
    EXPECT_EQ(sv.storeTemplates.resource(), "store_templates");
    EXPECT_EQ(&sv.storeTemplates.client(), &sv.client);

    auto& server = testing::sharedServer();
    server.reset();
    server.seed("store_templates", nlohmann::ordered_json::array({nlohmann::ordered_json::parse(kSnake)}));
    HttpClient client{QString::fromStdString(server.apiBase())};
    StoreTemplatesRepository repository{client};

    const StoreTemplate found = testing::runTask(repository.find("t1"));
    EXPECT_EQ(found.userId, "u1");
    EXPECT_EQ(found.data["home"]["blocks"].dump(), "[1]");

    const StoreTemplate updated = testing::runTask(repository.update({.title = "Renamed"}, "t1"));
    EXPECT_EQ(updated.title, "Renamed");
    EXPECT_EQ(updated.policy, TemplateComponentPolicy::private_);
    const auto put = server.requests("PUT", "/store_templates/t1");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put.front().body, R"({"title":"Renamed","policy":"private"})");
}

}  // namespace selvo
