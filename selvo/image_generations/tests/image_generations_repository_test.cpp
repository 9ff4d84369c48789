#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/selvo.h"

#include "testing/run_task.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class ImageGenerationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    ImageGenerationsRepository repository{client};
};

}  // namespace

TEST_F(ImageGenerationsTest, AiAndImageGenerationsAreTheSameObject) { EXPECT_EQ(&sv.ai, &sv.imageGenerations); }

TEST_F(ImageGenerationsTest, PagesReadTheirSnakeCasePagingKeys)
{
    struct Case {
        const char* answer;
        int requested;
        std::size_t items;
        bool hasMore;
        const char* meta;
    } cases[] = {
        {R"({"data":[{"id":"g1"}]})", 1, 1, false, "{}"},
        {R"({"data":["x",{"id":"g1"},{"id":"g2"}],"meta":{"current_page":1,"last_page":1}})", 1, 2, false,
         R"({"current_page":1,"last_page":1})"},
        {R"({"data":[],"meta":{"current_page":2.0,"last_page":3}})", 2, 0, true, R"({"current_page":2.0,"last_page":3})"},
        {R"({"meta":{"last_page":3}})", 1, 0, true, R"({"last_page":3})"},
        // A last page beyond the whole numbers' range reads as the largest.
        {R"({"data":[],"meta":{"current_page":1,"last_page":1e300}})", 1, 0, true, R"({"current_page":1,"last_page":1e300})"},
        {R"({"data":[],"meta":{"current_page":3}})", 1, 0, false, R"({"current_page":3})"},
        {R"({"data":[],"meta":"later"})", 1, 0, false, "{}"},
    };
    for (const auto& c : cases) {
        const auto page = ImageGenerationsRepository::readPage(QByteArray(c.answer), c.requested);
        EXPECT_EQ(page.data.size(), c.items) << c.answer;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.answer;
        EXPECT_EQ(page.meta, Json::parse(c.meta)) << c.answer;
    }
    for (const char* bad : {R"([])", R"({"data":{}})", R"({"data":[],"meta":{"current_page":"2"}})"})
        EXPECT_THROW((void)ImageGenerationsRepository::readPage(QByteArray(bad), 1), JsonReadError) << bad;
}

TEST_F(ImageGenerationsTest, GalleryWithoutMetaHasNoMorePages)
{
    sharedServer().script("GET", "/image_generations/gallery", {200, R"({"data":[{"id":"g1"},{"id":"g2"}]})"});
    const auto page = runTask(repository.gallery(3));
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.data.size(), 2u);
    EXPECT_EQ(sharedServer().requests("GET", "/image_generations/gallery")[0].query,
              (Pairs{{"page", "3"}, {"limit", "24"}}));
}

TEST_F(ImageGenerationsTest, ListSendsTagsOnlyWhenThereAreSome)
{
    sharedServer().script("GET", "/image_generations", {200, R"({"data":[]})"});
    runTask(repository.list(12, 2));
    runTask(repository.list(12, 1, std::vector<QString>{}));
    runTask(repository.list(12, 1, std::vector<QString>{QStringLiteral("logo"), QStringLiteral("hero")}));
    const auto sent = sharedServer().requests("GET", "/image_generations");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].query, (Pairs{{"page", "2"}, {"limit", "12"}}));
    EXPECT_EQ(sent[1].query, (Pairs{{"page", "1"}, {"limit", "12"}}));
    EXPECT_EQ(sent[2].query, (Pairs{{"page", "1"}, {"limit", "12"}, {"tags", "logo"}, {"tags", "hero"}}));
}

TEST_F(ImageGenerationsTest, FindAndPublishReturnTheAnswerObjects)
{
    sharedServer().script("GET", "/image_generations/g1", {200, R"({"id":"g1","status":"completed"})"});
    sharedServer().script("PATCH", "/image_generations/g1", {200, R"({"id":"g1","status":"published"})"});
    EXPECT_EQ(runTask(repository.find(QStringLiteral("g1")))["status"], Json("completed"));
    EXPECT_EQ(runTask(repository.setPublished(QStringLiteral("g1"), true))["status"], Json("published"));
    runTask(repository.setPublished(QStringLiteral("g1"), false));
    const auto patched = sharedServer().requests("PATCH", "/image_generations/g1");
    ASSERT_EQ(patched.size(), 2u);
    EXPECT_EQ(patched[0].body, R"({"status":"published"})");
    EXPECT_EQ(patched[1].body, R"({"status":"completed"})");

    sharedServer().script("GET", "/image_generations/g2", {200, "[]"});
    EXPECT_THROW(runTask(repository.find(QStringLiteral("g2"))), JsonReadError);
    sharedServer().script("GET", "/image_generations/g3", {422, R"({"errors":[]})"});
    EXPECT_THROW(runTask(repository.find(QStringLiteral("g3"))), HttpException);
}

TEST_F(ImageGenerationsTest, GenerationFormKeepsOrderAndDropsBlankTexts)
{
    sharedServer().script("POST", "/image_generations/generate", {200, R"({"id":"g9","status":"pending"})"});
    ImageGenerationRequest minimal{.aspectRatio = QStringLiteral("1:1"),
                                   .attachments = std::vector<Attachment>{},
                                   .prompt = QStringLiteral("   "),
                                   .resolution = QStringLiteral("1K"),
                                   .googleSearch = false};
    EXPECT_EQ(runTask(repository.generateImageGeneration(minimal))["id"], Json("g9"));

    ImageGenerationRequest full{.aspectRatio = QStringLiteral("16:9"),
                                .attachments = std::vector<Attachment>{Attachment{.kind = AttachmentKind::url, .value = "https://x"}},
                                .imageBytes = QByteArray("png"),
                                .imageSize = QStringLiteral(" 2K "),
                                .prompt = QStringLiteral(" a cat "),
                                .resolution = QStringLiteral("2K"),
                                .id = QStringLiteral("g1"),
                                .storeId = QStringLiteral("s1"),
                                .model = QStringLiteral("m1"),
                                .background = QStringLiteral("transparent"),
                                .quality = QStringLiteral("high"),
                                .outputFormat = QStringLiteral("png"),
                                .googleSearch = true,
                                .imageSearch = false};
    runTask(repository.generateImageGeneration(full));

    const auto sent = sharedServer().requests("POST", "/image_generations/generate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(testing::loggedPartNames(sent[0].body), (std::vector<std::string>{"aspectRatio", "resolution", "googleSearch"}));
    EXPECT_EQ(testing::loggedPart(sent[0].body, "googleSearch").data, "false");
    EXPECT_EQ(testing::loggedPartNames(sent[1].body),
              (std::vector<std::string>{"id", "storeId", "prompt", "aspectRatio", "imageSize", "resolution", "attachments",
                                        "model", "googleSearch", "imageSearch", "background", "quality",
                                        "outputFormat", "imageFile"}));
    EXPECT_EQ(testing::loggedPart(sent[1].body, "prompt").data, "a cat");
    EXPECT_EQ(testing::loggedPart(sent[1].body, "attachments").data, R"([{"type":"url","value":"https://x"}])");
    const auto file = testing::loggedPart(sent[1].body, "imageFile");
    EXPECT_TRUE(file.fileName.starts_with("image_") && file.fileName.ends_with(".png")) << file.fileName;
    EXPECT_EQ(file.contentType, "image/png");
    EXPECT_EQ(file.data, "png");
}

}  // namespace selvo
