// Generation records, their titles and the history pages against the stand-in.

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo_deroruda/src/ai/image_studio/image_generation.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

ImageGeneration read(const char* text) { return ImageGeneration::fromJson(Json::parse(text)); }

TEST(ImageGenerationTest, DisplayTitleAndProcessing)
{
    const struct {
        const char* json;
        const char* title;
    } titles[] = {
        {R"({"id": "q1w2e3r4", "configs": {"originalText": " Blue mug "}})", "Blue mug"},
        {R"({"id": "gen-000123"})", "#gen-00"},
        {R"({"id": "ab"})", "#ab"},
        {R"({"id": 42, "title": "  "})", "#42"},
        {R"({"id": "x", "title": " Poster "})", "Poster"},
        {R"({"id": "x", "configs": {"originalText": "  ", "prompt": " Red shoes "}})", "Red shoes"},
        {R"({"id": "x", "configs": {"prompt": 7}})", "7"},
        {R"({"id": "abc123xyz", "configs": []})", "#abc123"},
    };
    for (const auto& c : titles)
        EXPECT_EQ(read(c.json).displayTitle(), QString::fromUtf8(c.title)) << c.json;

    for (const auto& [status, processing] : std::initializer_list<std::pair<const char*, bool>>{
             {R"({"status": "pending"})", true},
             {R"({"status": "processing"})", true},
             {R"({"status": "completed"})", false},
             {R"({"status": "published"})", false},
             {R"({"status": "failed"})", false},
             {R"({})", false}})
        EXPECT_EQ(read(status).isProcessing(), processing) << status;
}

TEST(ImageGenerationTest, ReadsBothSpellingsAndWritesEveryKey)
{
    const ImageGeneration both = read(R"({"id": "g", "generated_image_url": "https://a/1.png",
        "generatedImageUrl": "https://a/2.png", "createdAt": "not a date", "created_at": "2025-01-02T03:04:05Z"})");
    EXPECT_EQ(both.generatedImageUrl, "https://a/1.png");
    EXPECT_EQ(both.createdAt, std::nullopt);  // createdAt is present, so created_at is not read
    const ImageGeneration camel = read(R"({"generated_image_url": null, "generatedImageUrl": "https://a/2.png",
        "created_at": "2025-01-02T03:04:05.000Z", "status": "completed", "configs": {"prompt": "p"}})");
    EXPECT_EQ(camel.id, "");
    EXPECT_EQ(camel.generatedImageUrl, "https://a/2.png");
    ASSERT_TRUE(camel.createdAt.has_value());
    EXPECT_EQ(camel.createdAt->toUTC(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(camel.toJson(), Json::parse(R"({"id": "", "title": null, "generated_image_url": "https://a/2.png",
        "status": "completed", "configs": {"prompt": "p"}, "created_at": "2025-01-02T03:04:05.000Z"})"));
    EXPECT_EQ(ImageGeneration::fromJson(camel.toJson()), camel);

    for (const char* bad : {R"({"title": 3})", R"({"status": true})", R"({"generated_image_url": {}})", R"([])"})
        EXPECT_THROW(read(bad), JsonReadError) << bad;
}

TEST(ImageGenerationTest, TagsAndPageTotals)
{
    const struct {
        const char* params;
        std::vector<QString> tags;
    } tagCases[] = {
        {R"({"tags": " x ,y"})", {"x", "y"}},
        {R"({"tags": "a, ,b,"})", {"a", "b"}},
        {R"({"tags": ["studio", 7, " "]})", {"studio", "7"}},
        {R"({"tags": 5})", {}},
        {R"({})", {}},
    };
    for (const auto& c : tagCases)
        EXPECT_EQ(imageGenerationTags(Json::parse(c.params)), c.tags) << c.params;

    const struct {
        const char* meta;
        int page;
        std::size_t items;
        std::int64_t total;
    } totals[] = {
        {R"({"current_page": 1, "last_page": 3})", 1, 10, 30},
        {R"({"current_page": 2, "last_page": 3})", 2, 10, 30},
        {R"({"current_page": 3, "last_page": 3})", 3, 4, 24},
        {R"({"last_page": 1})", 1, 0, 0},
        {R"({"total": 57, "last_page": 6})", 1, 10, 57},
        {R"({"last_page": 99999999999})", 1, 10, 2147483647},
        {R"({"last_page": 1e300})", 1, 10, 2147483647},
        {R"({"total": -1e300})", 1, 10, 0},
        {R"({})", 1, 10, 0},
        {R"(null)", 1, 10, 0},
    };
    for (const auto& c : totals)
        EXPECT_EQ(imageGenerationsTotal(Json::parse(c.meta), c.page, 10, c.items), c.total) << c.meta;
    EXPECT_THROW((void)imageGenerationsTotal(Json::parse(R"({"total": "many"})"), 1, 10, 0), JsonReadError);
    EXPECT_THROW((void)imageGenerationsTotal(Json::parse(R"({"last_page": "3"})"), 1, 10, 0), JsonReadError);
}

class ImageGenerationPagesTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    ImageGenerationsRepository generations{client};
    ImageGenerationRepository repository{generations};
};

TEST_F(ImageGenerationPagesTest, SendsOnlyTheTagsAndReadsTheRecords)
{
    sharedServer().script("GET", "/image_generations",
                          selvo::testing::Answer::json(200, nlohmann::ordered_json::parse(R"({
        "data": [{"id": "g1", "status": "processing"}, {"id": "g2", "generatedImageUrl": "https://a/2.png"}],
        "meta": {"current_page": 1, "last_page": 3}})")));
    const ListResponse<ImageGeneration> page = runTask(
        repository.list(1, 10, Json::parse(R"({"tags": " x ,y", "search": "mug", "status": "failed"})")));
    const auto requests = sharedServer().requests("GET", "/image_generations");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (Pairs{{"page", "1"}, {"limit", "10"}, {"tags", "x"}, {"tags", "y"}}));
    ASSERT_EQ(page.data.size(), 2u);
    EXPECT_TRUE(page.data[0].isProcessing());
    EXPECT_EQ(page.data[1].generatedImageUrl, "https://a/2.png");
    EXPECT_EQ(page.total, 30);
    EXPECT_EQ(page.currentPage, 1);
    EXPECT_EQ(page.perPage, 10);

    // A list controller over it pages until the reported total.
    ResourceController<ImageGenerationRepository, ImageGeneration> controller(repository);
    runTask(controller.load());
    EXPECT_EQ(controller.status(), ResourceStatus::success);
    EXPECT_EQ(controller.items()->size(), 2u);
    EXPECT_EQ(controller.itemTitle(0), QStringLiteral("#g1"));
}

TEST_F(ImageGenerationPagesTest, FailuresReachTheCaller)
{
    for (const char* body : {R"({"data": [{"id": "g", "title": 5}]})", R"({"data": [], "meta": {"total": "x"}})"}) {
        sharedServer().reset();
        sharedServer().script("GET", "/image_generations",
                              selvo::testing::Answer::json(200, nlohmann::ordered_json::parse(body)));
        EXPECT_THROW(runTask(repository.list(1, 10, Json())), JsonReadError) << body;
    }
    sharedServer().reset();
    sharedServer().script("GET", "/image_generations", selvo::testing::Answer::json(500, {{"error", "down"}}));
    EXPECT_ANY_THROW(runTask(repository.list(1, 10, Json())));
}

}  // namespace
}  // namespace selvo::ui
