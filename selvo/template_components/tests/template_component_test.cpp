#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/selvo.h"
#include "selvo/template_components/template_component.h"
#include "selvo/template_components/template_component_create.h"
#include "selvo/template_components/template_component_update.h"
#include "selvo/template_components/template_components_repository.h"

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

const std::vector<std::string> kWrittenKeys = {
    "id",          "storeId",     "userId",       "title",        "subtitle",    "body",      "category",
    "tags",        "imageUrl",    "screenshots",  "demoUrl",      "price",       "discount",  "license",
    "code",        "propsSchema", "slotsSchema",  "propsDefault", "slotsDefault", "slotsLayout", "policy",
    "parentId",    "version",     "createdAt",    "updatedAt",    "deletedAt"};

constexpr std::string_view kCamel = R"({
    "id": "c1", "storeId": "s1", "userId": "u1", "title": "Hero", "subtitle": "Big", "body": "Long text",
    "category": "headers", "tags": ["hero", "banner"], "imageUrl": "https://cdn/hero.png",
    "screenshots": ["https://cdn/1.png"], "demoUrl": "https://demo", "price": 1500.0, "discount": 10,
    "license": "MIT", "code": "<div/>", "propsSchema": {"title": {"type": "text"}},
    "slotsSchema": {"main": {}}, "propsDefault": {"title": "Hi"}, "slotsDefault": {"main": []},
    "slotsLayout": {"direction": "row"}, "policy": "public", "parentId": "c0", "version": 3,
    "createdAt": "2024-01-02T03:04:05Z", "updatedAt": "2024-02-02T03:04:05Z", "deletedAt": "2024-03-02T03:04:05Z"
})";

constexpr std::string_view kSnakeComponent = R"({
    "id": "c1", "store_id": "s1", "user_id": "u1", "title": "Hero", "subtitle": "Big", "body": "Long text",
    "category": "headers", "tags": ["hero", "banner"], "image_url": "https://cdn/hero.png",
    "screenshots": ["https://cdn/1.png"], "demo_url": "https://demo", "price": 1500.0, "discount": 10,
    "license": "MIT", "code": "<div/>", "props_schema": {"title": {"type": "text"}},
    "slots_schema": {"main": {}}, "props_default": {"title": "Hi"}, "slots_default": {"main": []},
    "slots_layout": {"direction": "row"}, "policy": "public", "parent_id": "c0", "version": 3,
    "created_at": "2024-01-02T03:04:05Z", "updated_at": "2024-02-02T03:04:05Z", "deleted_at": "2024-03-02T03:04:05Z"
})";

constexpr std::string_view kMinimalComponent = R"({"id":"c1","storeId":"s1","userId":"u1","title":"Hero"})";

TemplateComponent componentWith(const char* changes)
{
    OrderedJson object = *Json::parse(kMinimalComponent);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        object[key] = value;
    return parseModel<TemplateComponent>(object.dump());
}

}  // namespace

TEST(TemplateComponentTest, SnakeCaseKeysReadLikeCamelCaseAndAreWrittenCamelCase)
{
    const Json camel = parseModel<TemplateComponent>(kCamel).toJson();
    const Json snake = parseModel<TemplateComponent>(kSnakeComponent).toJson();
    EXPECT_EQ(keysOf(camel), kWrittenKeys);
    EXPECT_EQ(snake.dump(), camel.dump());
    EXPECT_EQ(camel["price"].dump(), "1500.0");
    EXPECT_EQ(camel["policy"].dump(), R"("public")");
    EXPECT_EQ(camel["createdAt"].dump(), R"("2024-01-02T03:04:05.000Z")");
    // Written then read again, nothing changes.
    EXPECT_EQ(modelFromJson<TemplateComponent>(camel).toJson().dump(), camel.dump());

    // Both forms: a non-null camel-case value wins; a null one gives way.
    const TemplateComponent both = componentWith(
        R"({"imageUrl":"camel","image_url":"snake","demoUrl":null,"demo_url":"snake",)"
        R"("props_schema":{"from":"snake"},"propsSchema":null,"created_at":"2023-05-05T00:00:00Z"})");
    EXPECT_EQ(both.imageUrl, "camel");
    EXPECT_EQ(both.demoUrl, "snake");
    EXPECT_EQ(both.propsSchema["from"].dump(), R"("snake")");
    EXPECT_EQ(both.createdAt, DateTime::utc(2023, 5, 5));
}

TEST(TemplateComponentTest, LenientValuesTakeTheirDefaults)
{
    const TemplateComponent plain = parseModel<TemplateComponent>(kMinimalComponent);
    EXPECT_EQ(plain.code, "");
    EXPECT_EQ(plain.version, 1);
    EXPECT_EQ(plain.price, Number(0));
    EXPECT_EQ(plain.policy, TemplateComponentPolicy::private_);
    EXPECT_TRUE(plain.tags.empty() && plain.screenshots.empty() && plain.propsSchema.empty());
    EXPECT_FALSE(plain.slotsSchema || plain.slotsDefault || plain.slotsLayout || plain.updatedAt || plain.deletedAt);

    // Null list elements are dropped, never turned into the text "null".
    EXPECT_EQ(componentWith(R"({"tags":[1,"a",null,2.5,true,-3]})").tags,
              (List<std::string>{"1", "a", "2.5", "true", "-3"}));
    EXPECT_EQ(componentWith(R"({"screenshots":[null]})").toJson()["screenshots"].dump(), "[]");
    EXPECT_TRUE(componentWith(R"({"tags":"a"})").tags.empty());
    EXPECT_TRUE(componentWith(R"({"tags":{"a":1}})").tags.empty());
    EXPECT_TRUE(componentWith(R"({"propsSchema":[]})").propsSchema.empty());
    EXPECT_EQ(componentWith(R"({"propsSchema":[]})").toJson()["propsSchema"].dump(), "{}");
    EXPECT_FALSE(componentWith(R"({"slotsSchema":[]})").slotsSchema);
    EXPECT_FALSE(componentWith(R"({"slotsLayout":"row"})").slotsLayout);
    EXPECT_EQ(componentWith(R"({"slotsSchema":{}})").toJson()["slotsSchema"].dump(), "{}");
    EXPECT_EQ(componentWith(R"({"version":2.9})").version, 2);
    EXPECT_EQ(componentWith(R"({"version":null})").version, 1);
    EXPECT_EQ(componentWith(R"({"price":7})").toJson()["price"].dump(), "7");
    EXPECT_FALSE(componentWith(R"({"updatedAt":"bad"})").updatedAt);
    EXPECT_FALSE(componentWith(R"({"deletedAt":""})").deletedAt);
    EXPECT_FALSE(componentWith(R"({"updatedAt":17})").updatedAt);
    EXPECT_EQ(componentWith(R"({"updatedAt":"2024-01-02T03:04:05"})").updatedAt, DateTime::local(2024, 1, 2, 3, 4, 5));

    // A missing or unreadable creation date is the local time of reading.
    for (const char* created : {"{}", R"({"createdAt":""})", R"({"createdAt":"not a date"})", R"({"createdAt":5})",
                                R"({"createdAt":null,"created_at":"bad"})"}) {
        const DateTime before = DateTime::nowLocal();
        const DateTime read = componentWith(created).createdAt;
        const DateTime after = DateTime::nowLocal();
        EXPECT_FALSE(read.isUtc()) << created;
        EXPECT_TRUE(before <= read && read <= after) << created << " read as " << read.toIso8601();
    }
}

TEST(TemplateComponentTest, PolicyIsReadTrimmedAndCaseBlind)
{
    struct Case {
        const char* policy;
        TemplateComponentPolicy expected;
    } cases[] = {
        {R"(" PUBLIC ")", TemplateComponentPolicy::public_},
        {R"("Unlisted")", TemplateComponentPolicy::unlisted},
        {R"("\tdeprecated\n")", TemplateComponentPolicy::deprecated},
        {R"("private")", TemplateComponentPolicy::private_},
        {R"("archived")", TemplateComponentPolicy::private_},
        {R"("")", TemplateComponentPolicy::private_},
        {"null", TemplateComponentPolicy::private_},
    };
    for (const auto& c : cases) {
        const auto component = componentWith((std::string(R"({"policy":)") + c.policy + "}").c_str());
        EXPECT_EQ(component.policy, c.expected) << c.policy;
    }
    EXPECT_EQ(templateComponentPolicyFromWire("PuBlIc"), TemplateComponentPolicy::public_);
    EXPECT_EQ(enumText(TemplateComponentPolicy::public_), "TemplateComponentPolicy.public");
    EXPECT_EQ(wireString(TemplateComponentPolicy::private_), "private");
}

TEST(TemplateComponentTest, WrongTypesAndMissingKeysFailTheRead)
{
    const char* cases[] = {
        R"({"storeId":"s1","userId":"u1","title":"T"})",
        R"({"id":"c1","userId":"u1","title":"T"})",
        R"({"id":"c1","storeId":"s1","title":"T"})",
        R"({"id":"c1","storeId":"s1","userId":"u1"})",
        R"({"id":"c1","storeId":null,"store_id":null,"userId":"u1","title":"T"})",
        R"({"id":"c1","store_id":5,"userId":"u1","title":"T"})",
        R"({"id":1,"storeId":"s1","userId":"u1","title":"T"})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","subtitle":1})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","image_url":true})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","code":5})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","price":"10"})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","discount":"10"})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","version":"2"})",
        R"({"id":"c1","storeId":"s1","userId":"u1","title":"T","policy":1})",
        R"([])",
    };
    for (const char* text : cases)
        EXPECT_THROW((void)parseModel<TemplateComponent>(text), JsonReadError) << text;
}

TEST(TemplateComponentTest, EqualOnlyToItself)
{
    const TemplateComponent a = parseModel<TemplateComponent>(kCamel);
    const TemplateComponent b = parseModel<TemplateComponent>(kCamel);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.toString(), "TemplateComponent(id: c1)");
}

TEST(TemplateComponentTest, PayloadsWriteTheirKeysInOrder)
{
    const Json created = TemplateComponentCreate{.storeId = "s1", .title = "Hero"}.toJson();
    EXPECT_EQ(created.dump(),
              R"({"storeId":"s1","title":"Hero","code":"","subtitle":null,"body":null,"category":null,"tags":[],)"
              R"("imageUrl":null,"screenshots":[],"demoUrl":null,"price":0,"discount":null,"license":null,)"
              R"("propsSchema":{},"slotsSchema":null,"propsDefault":{},"slotsDefault":null,"slotsLayout":null,)"
              R"("policy":"private","parentId":null})");

    const TemplateComponentUpdate full{
        .title = "a", .subtitle = "b", .body = "c", .category = "d", .tags = List<std::string>{"e"},
        .imageUrl = "f", .screenshots = List<std::string>{"g"}, .demoUrl = "h", .price = 1, .discount = 2,
        .license = "i", .code = "j", .propsSchema = JsonMap{{"k", 1}}, .slotsSchema = JsonMap{}, .propsDefault = JsonMap{},
        .slotsDefault = JsonMap{}, .slotsLayout = JsonMap{}, .policy = TemplateComponentPolicy::unlisted};
    EXPECT_EQ(keysOf(full.toJson()),
              (std::vector<std::string>{"title", "subtitle", "body", "category", "tags", "imageUrl", "screenshots",
                                        "demoUrl", "price", "discount", "license", "code", "propsSchema",
                                        "slotsSchema", "propsDefault", "slotsDefault", "slotsLayout", "policy"}));
    EXPECT_EQ(full.toJson()["policy"].dump(), R"("unlisted")");

    EXPECT_EQ(toUpdateJson(TemplateComponentUpdate{.title = "New", .code = "<p/>"}).dump(),
              R"({"title":"New","code":"<p/>"})");
    EXPECT_EQ(toUpdateJson(TemplateComponentUpdate{.code = "x", .setToNull = {"slotsLayout"}}).dump(),
              R"({"code":"x","slotsLayout":null})");
}

TEST(TemplateComponentTest, RepositoryReadsLibraryAnswersAndSendsPayloads)
{
    EXPECT_EQ(sv.templateComponents.resource(), "template_components");
    EXPECT_EQ(&sv.templateComponents.client(), &sv.client);

    auto& server = testing::sharedServer();
    server.reset();
    server.seed("template_components", nlohmann::ordered_json::array({nlohmann::ordered_json::parse(kSnakeComponent)}));
    HttpClient client{QString::fromStdString(server.apiBase())};
    TemplateComponentsRepository repository{client};

    const auto page = testing::runTask(repository.list(1));
    ASSERT_EQ(page.data.size(), 1u);
    EXPECT_EQ(page.data.front().storeId, "s1");
    EXPECT_EQ(page.data.front().propsSchema["title"]["type"].dump(), R"("text")");

    const TemplateComponent created = testing::runTask(
        repository.create({.storeId = "s1", .title = "Card"}, Json::object({{"userId", "u1"}})));
    EXPECT_EQ(created.title, "Card");
    const auto posted = server.requests("POST", "/template_components");
    ASSERT_EQ(posted.size(), 1u);
    const auto sent = keysOf(Json::parse(posted.front().body));
    ASSERT_EQ(sent.size(), 21u);  // the payload whole, then the extra parameter
    EXPECT_EQ(sent[2], "code");
    EXPECT_EQ(sent.back(), "userId");

    const TemplateComponent updated = testing::runTask(repository.update({.code = "<b/>"}, "c1"));
    EXPECT_EQ(updated.code, "<b/>");
    const auto put = server.requests("PUT", "/template_components/c1");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put.front().body, R"({"code":"<b/>"})");
}

}  // namespace selvo
