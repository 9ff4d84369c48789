#include "selvo/actions/actions.h"

#include "selvo/core/http_client.h"
#include "selvo/actions/tests/log_capture.h"

#include "testing/json_keys.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace selvo;
using selvo::testing::Answer;
using selvo::testing::LogCapture;
using selvo::testing::keysOf;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class ActionsAiTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    Actions actions{client};
};

using Keys = std::vector<std::string>;

Attachment image() { return Attachment{.kind = AttachmentKind::image, .value = "https://cdn/x.png"}; }

struct Outcome {
    bool success;
    std::string message;
    std::optional<std::string> error;
};

template <class R>
Outcome outcomeOf(const R& result)
{
    return {result.success, result.message, result.error};
}

}  // namespace

TEST_F(ActionsAiTest, ArgumentChecksAnswerBeforeAnyRequest)
{
    const struct {
        const char* name;
        std::function<Outcome()> run;
        const char* message;
        const char* error;
    } cases[] = {
        {"code without store",
         [&] { return outcomeOf(runTask(actions.generateSimpleCode("a hero", GenerateSimpleCodeLanguage::html,
                                                                   AICodeGenerationMode::create, ""))); },
         "Failed to generate code", "Store ID cannot be empty"},
        {"code with blank input",
         [&] { return outcomeOf(runTask(actions.generateSimpleCode(" \n", GenerateSimpleCodeLanguage::css,
                                                                   AICodeGenerationMode::edit, "s1"))); },
         "Failed to generate code", "Input description cannot be empty"},
        {"component without store",
         [&] { return outcomeOf(runTask(actions.generateCustomComponentCode({.input = "x"}))); },
         "Failed to generate custom component", "Store ID cannot be empty"},
        {"landing image without text",
         [&] { return outcomeOf(runTask(actions.generateImageLandingPage({.text = "  "}))); },
         "Failed to generate image landing page", "Text cannot be empty"},
        {"simple image without prompt or bytes",
         [&] { return outcomeOf(runTask(actions.editOrGenerateSimpleImage(std::nullopt, " ", "s1"))); },
         "Failed to generate/edit image", "Either prompt or image bytes must be provided"},
        {"simple image without store",
         [&] { return outcomeOf(runTask(actions.editOrGenerateSimpleImage(QByteArray("png"), "", ""))); },
         "Failed to generate/edit image", "Store ID cannot be empty"},
        {"product without input",
         [&] { return outcomeOf(runTask(actions.updateProductUsingAi({.input = " ", .storeId = "s1"}))); },
         "Unexpected error", "An unexpected error occurred. Please try again."},
        {"AI landing page without product",
         [&] { return outcomeOf(runTask(actions.generateAiLandingPage({.storeId = "s1"}))); },
         "Failed to start AI landing page generation", "Store ID and product ID are required"},
        {"logo without colours",
         [&] { return outcomeOf(runTask(actions.generateLogo({.logoName = "Zed"}))); },
         "Failed to generate logo", "generateLogo requires colors or both color1 and color2"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = c.run();
        EXPECT_FALSE(outcome.success) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_TRUE(isActionsOwnText(outcome.message)) << c.name;
        EXPECT_TRUE(isActionsOwnText(*outcome.error)) << c.name;
    }
    EXPECT_TRUE(sharedServer().requests().empty());
}

TEST_F(ActionsAiTest, FailedRequestsBecomeResults)
{
    const std::string network = "Failed to connect to the server. Please check your internet connection.";
    const std::string unexpected = "An unexpected error occurred. Please try again.";
    const struct {
        const char* path;
        std::function<Outcome()> run;
        const char* otherMessage;
        const char* networkLog;
    } cases[] = {
        {"/actions/generateSimpleCode",
         [&] { return outcomeOf(runTask(actions.generateSimpleCode("x", GenerateSimpleCodeLanguage::markdown,
                                                                   AICodeGenerationMode::create, "s1"))); },
         "Failed to generate code", "Network error during AI code generation: "},
        {"/actions/generateCustomComponentCode",
         [&] { return outcomeOf(runTask(actions.generateCustomComponentCode({.input = "x", .storeId = "s"}))); },
         "Failed to generate custom component", "Network error during AI custom component generation: "},
        {"/actions/generateImageLandingPage",
         [&] { return outcomeOf(runTask(actions.generateImageLandingPage({.text = "x"}))); },
         "Failed to generate image landing page", "Network error during image landing page generation: "},
        {"/actions/editOrGenerateSimpleImage",
         [&] { return outcomeOf(runTask(actions.editOrGenerateSimpleImage(std::nullopt, "cat", "s1"))); },
         "Failed to generate/edit image", "Network error during AI image generation: "},
        {"/actions/generateVoiceover",
         [&] { return outcomeOf(runTask(actions.generateVoiceover({.text = "hi"}))); },
         "Failed to generate voiceover", "Network error during voiceover generation: "},
        {"/actions/generateLogo",
         [&] { return outcomeOf(runTask(actions.generateLogo({.colors = {0xFFFFFFFFu}, .logoName = "Z"}))); },
         "Failed to generate logo", "Network error during logo generation: "},
    };
    for (const auto& c : cases) {
        LogCapture log;
        sharedServer().script("POST", c.path, {500, R"({"message":"boom"})"}, 1);
        const Outcome failed = c.run();
        EXPECT_FALSE(failed.success) << c.path;
        EXPECT_EQ(failed.message, "Network error occurred") << c.path;
        EXPECT_EQ(failed.error, network) << c.path;
        EXPECT_TRUE(isActionsOwnText(failed.message)) << c.path;
        EXPECT_EQ(log.startingWith(c.networkLog).size(), 1u) << c.path;

        // A list where an object belongs, then a field of the wrong type.
        for (const char* body : {"[1]", R"({"success":"yes"})"}) {
            sharedServer().script("POST", c.path, {200, body}, 1);
            const Outcome other = c.run();
            EXPECT_FALSE(other.success) << c.path << body;
            EXPECT_EQ(other.message, c.otherMessage) << c.path << body;
            EXPECT_EQ(other.error, unexpected) << c.path << body;
            EXPECT_TRUE(isActionsOwnText(other.message)) << c.path << body;
        }
    }
}

// A screen shows the server's words of a result and words the SDK's own texts
// itself: the two are told apart.
TEST_F(ActionsAiTest, OwnTextsAreToldFromTheServersWords)
{
    const struct {
        const char* name;
        const char* path;
        Answer answer;
        std::function<Outcome()> run;
        std::optional<std::string> error;
        bool own;
    } cases[] = {
        {"product refused bare", "/actions/updateProductUsingAi", {500, "{}"},
         [&] { return outcomeOf(runTask(actions.updateProductUsingAi({.input = "x", .storeId = "s1"}))); },
         "HTTP 500", true},
        {"product refused with words", "/actions/updateProductUsingAi", {422, R"({"error":"quota reached"})"},
         [&] { return outcomeOf(runTask(actions.updateProductUsingAi({.input = "x", .storeId = "s1"}))); },
         "quota reached", false},
        {"landing job refused bare", "/actions/generateAiLandingPage", {503, "{}"},
         [&] { return outcomeOf(runTask(actions.generateAiLandingPage({.productId = "p1", .storeId = "s1"}))); },
         "HTTP 503", true},
        {"landing job declined", "/actions/generateAiLandingPage", {200, R"({"success":false,"error":"no credits"})"},
         [&] { return outcomeOf(runTask(actions.generateAiLandingPage({.productId = "p1", .storeId = "s1"}))); },
         "no credits", false},
    };
    for (const auto& c : cases) {
        sharedServer().script("POST", c.path, c.answer, 1);
        const Outcome outcome = c.run();
        EXPECT_FALSE(outcome.success) << c.name;
        ASSERT_EQ(outcome.error, c.error) << c.name;
        EXPECT_EQ(isActionsOwnText(*outcome.error), c.own) << c.name;
    }
    EXPECT_TRUE(isActionsOwnText("Request cancelled"));
    EXPECT_FALSE(isActionsOwnText("Network error occurred, said the model"));
}

TEST_F(ActionsAiTest, AnswersReadWithTheirDefaults)
{
    for (const char* path : {"/actions/generateSimpleCode", "/actions/generateImageLandingPage",
                             "/actions/generateVoiceover", "/actions/generateLogo", "/actions/generateAiLandingPage"})
        sharedServer().script("POST", path, {200, R"({"success":true})"});
    const auto code = runTask(
        actions.generateSimpleCode("x", GenerateSimpleCodeLanguage::html, AICodeGenerationMode::create, "s"));
    EXPECT_EQ(code.message, "Unknown response");
    EXPECT_FALSE(code.hasData());
    EXPECT_EQ(runTask(actions.generateImageLandingPage({.text = "x"})).message, "Unknown response");
    EXPECT_EQ(runTask(actions.generateVoiceover({})).message, "Unknown response");
    EXPECT_EQ(runTask(actions.generateLogo({.colors = {0xFFFF0000u}})).message, "Unknown response");
    EXPECT_EQ(runTask(actions.generateAiLandingPage({.productId = "p", .storeId = "s"})).message, "Started");

    sharedServer().script("POST", "/actions/editOrGenerateSimpleImage",
                          {200, R"({"success":true,"imageUrl":"u","imagePath":"p","metadata":{"quotedUserCostDzd":85},"message":"ok"})"});
    const SimpleImageResult simple = runTask(actions.editOrGenerateSimpleImage(std::nullopt, "cat", "s"));
    EXPECT_EQ(simple, (SimpleImageResult{.success = true, .message = "ok", .imageUrl = "u", .imagePath = "p",
                                         .metadata = Json::parse(R"({"quotedUserCostDzd":85})")}));

    sharedServer().script("POST", "/actions/generateCustomComponentCode",
                          {200, R"({"success":true,"code":"<div/>","propsSchema":{},"props":{"a":1},"title":"Hero",)"
                                R"("slotsSchema":{"main":{"type":"list"}},"slots":{"main":[{"id":1}],"side":3},)"
                                R"("slotsLayout":{"main":"row"}})"},
                          1);
    const AICustomComponentResponse component =
        runTask(actions.generateCustomComponentCode({.input = "hero", .storeId = "s"}));
    EXPECT_TRUE(component.hasPayload());
    EXPECT_EQ(component.slotLists->at("main").size(), 1u);
    EXPECT_TRUE(component.slotLists->at("side").empty());
    EXPECT_EQ(component.slotsSchema->at("main")["type"], Json("list"));

    // Slot schemas must hold objects; a non-object slot layout is dropped.
    sharedServer().script("POST", "/actions/generateCustomComponentCode",
                          {200, R"({"success":true,"slotsSchema":{"main":1}})"}, 1);
    EXPECT_EQ(runTask(actions.generateCustomComponentCode({.input = "hero", .storeId = "s"})).error,
              "An unexpected error occurred. Please try again.");
    sharedServer().script("POST", "/actions/generateCustomComponentCode",
                          {200, R"({"success":true,"slotsLayout":[1],"slotsSchema":"x"})"}, 1);
    const auto lenient = runTask(actions.generateCustomComponentCode({.input = "hero", .storeId = "s"}));
    EXPECT_TRUE(lenient.success);
    EXPECT_FALSE(lenient.slotsLayout);
    EXPECT_FALSE(lenient.slotsSchema);
}

TEST_F(ActionsAiTest, BodiesCarryTheirKeysInOrder)
{
    for (const char* path : {"/actions/generateSimpleCode", "/actions/generateCustomComponentCode",
                             "/actions/generateImageLandingPage", "/actions/generateVoiceover",
                             "/actions/updateProductUsingAi", "/actions/generateAiLandingPage", "/actions/generateLogo"})
        sharedServer().script("POST", path, {200, R"({"success":true})"});
    const auto sent = [](const char* path) { return sharedServer().requests("POST", path).back().json(); };

    runTask(actions.generateSimpleCode("  a hero  ", GenerateSimpleCodeLanguage::javascript,
                                       AICodeGenerationMode::edit, "s1"));
    EXPECT_EQ(sent("/actions/generateSimpleCode").dump(),
              R"({"storeId":"s1","language":"javascript","input":"a hero","mode":"edit"})");

    runTask(actions.generateCustomComponentCode({.attachments = std::vector<Json>{Json::parse(R"({"type":"url"})")},
                                                 .currentCode = "",
                                                 .currentProps = Json::object(),
                                                 .currentSlots = Json::object(),
                                                 .currentSlotsLayout = Json::parse(R"({"a":1})"),
                                                 .input = " x ",
                                                 .mediaResolution = " ",
                                                 .storeId = "s1",
                                                 .textModel = "  "}));
    EXPECT_EQ(keysOf(sent("/actions/generateCustomComponentCode")),
              (Keys{"storeId", "input", "mode", "currentCode", "currentProps", "currentSlotsLayout", "attachments"}));
    runTask(actions.generateCustomComponentCode(
        {.input = "x", .mediaResolution = " MEDIA_RESOLUTION_LOW ", .storeId = "s1", .textModel = "coder"}));
    EXPECT_EQ(sent("/actions/generateCustomComponentCode").dump(),
              R"({"storeId":"s1","input":"x","mode":"create","textModel":"coder","mediaResolution":"MEDIA_RESOLUTION_LOW"})");

    // Blank text with an attachment still goes out, as an empty text.
    runTask(actions.generateImageLandingPage({.aspectRatio = " 16:9 ", .attachments = {image()}, .imageModel = "",
                                              .imageSize = "2K", .text = "  ", .sectionsCount = 3}));
    EXPECT_EQ(sent("/actions/generateImageLandingPage").dump(),
              R"({"text":"","attachments":[{"type":"image","value":"https://cdn/x.png"}],"aspectRatio":"16:9",)"
              R"("imageSize":"2K","sectionsCount":3})");

    runTask(actions.generateVoiceover({.enhanceScript = true, .model = " tts ", .text = " hi ", .voiceName = ""}));
    EXPECT_EQ(sent("/actions/generateVoiceover").dump(), R"({"text":"hi","model":"tts","enhanceScript":true})");

    runTask(actions.updateProductUsingAi({.input = " make it ", .mode = "update", .modelId = " m ",
                                          .productId = "p1", .storeId = "s1"}));
    EXPECT_EQ(sent("/actions/updateProductUsingAi").dump(),
              R"({"storeId":"s1","input":"make it","productId":"p1","mode":"update","modelId":"m"})");
    runTask(actions.updateProductUsingAi({.input = "x", .mode = "create", .storeId = "s1", .useSearchGrounding = true}));
    EXPECT_EQ(keysOf(sent("/actions/updateProductUsingAi")), (Keys{"storeId", "input", "mode", "useSearchGrounding"}));

    runTask(actions.generateAiLandingPage({.name = " ", .productId = "p", .prompt = " sell ", .storeId = "s"}));
    EXPECT_EQ(sent("/actions/generateAiLandingPage").dump(), R"({"storeId":"s","productId":"p","prompt":"sell"})");

    runTask(actions.generateLogo({.aspectRatio = " 1:1", .colors = {0xFF000000u}, .description = " d ", .logoName = " Z "}));
    EXPECT_EQ(sent("/actions/generateLogo").dump(),
              R"({"logoName":"Z","description":"d","aspectRatio":" 1:1","colors":[4278190080]})");
}

TEST_F(ActionsAiTest, SimpleImageFormAlwaysAsksForMediumResolution)
{
    sharedServer().script("POST", "/actions/editOrGenerateSimpleImage", {200, R"({"success":true})"});
    runTask(actions.editOrGenerateSimpleImage(QByteArray("PNGDATA"), "  ", "s1", QStringLiteral("1:1")));
    const std::string body = sharedServer().requests("POST", "/actions/editOrGenerateSimpleImage")[0].body;
    EXPECT_NE(body.find("name=\"storeId\"; filename=\"\"; content-type=\"\"\r\ns1\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"resolution\"; filename=\"\"; content-type=\"\"\r\nMEDIA_RESOLUTION_MEDIUM"),
              std::string::npos);
    EXPECT_NE(body.find("name=\"aspectRatio\"; filename=\"\"; content-type=\"\"\r\n1:1"), std::string::npos);
    EXPECT_EQ(body.find("name=\"prompt\""), std::string::npos);  // a blank prompt is left out
    EXPECT_NE(body.find("name=\"imageFile\"; filename=\"image_"), std::string::npos);
    EXPECT_NE(body.find(".png\"; content-type=\"image/png\"\r\nPNGDATA"), std::string::npos);
}

TEST_F(ActionsAiTest, ProductAssistantReadsLeniently)
{
    const struct {
        const char* body;
        bool success;
        const char* message;
    } cases[] = {
        {R"({"success":"1","message":"done"})", true, "done"},
        {R"({"success":"TRUE"})", true, ""},
        {R"({"success":0})", false, ""},
        {R"({"success":2.5})", true, ""},
        {R"([{"success":true}])", false, ""},
    };
    for (const auto& c : cases) {
        sharedServer().script("POST", "/actions/updateProductUsingAi", {200, c.body}, 1);
        const ProductAiResult result = runTask(actions.updateProductUsingAi({.input = "x", .storeId = "s"}));
        EXPECT_EQ(result.success, c.success) << c.body;
        EXPECT_EQ(result.message, c.message) << c.body;
        EXPECT_EQ(result.mode, "create") << c.body;
    }

    const char* refused = R"({"error":"bad price","validationErrors":{"price":"must be positive"}})";
    sharedServer().script("POST", "/actions/updateProductUsingAi", {422, refused}, 1);
    const ProductAiResult failed =
        runTask(actions.updateProductUsingAi({.input = "x", .productId = "p1", .storeId = "s"}));
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, "AI product request failed");
    EXPECT_EQ(failed.error, "bad price");
    EXPECT_EQ(failed.mode, "update");
    EXPECT_EQ(failed.validationErrors, Json::parse(R"({"price":"must be positive"})"));
    EXPECT_EQ(Json::parse(*failed.raw), Json::parse(refused));

    sharedServer().script("POST", "/actions/updateProductUsingAi", {500, R"({"message":"down"})"}, 1);
    EXPECT_EQ(runTask(actions.updateProductUsingAi({.input = "x", .storeId = "s"})).error, "down");
}

TEST_F(ActionsAiTest, CancelledComponentGenerationRaisesTheCancellation)
{
    CancelToken token;
    token.cancel();
    EXPECT_THROW(runTask(actions.generateCustomComponentCode({.input = "x", .storeId = "s"}, token)),
                 RequestCancelled);
}

TEST_F(ActionsAiTest, JobStatusStopsPollingOnlyWhenItCannotPass)
{
    const struct {
        const char* jobId;
        Answer answer;
        const char* status;
    } cases[] = {
        {"j1", {200, R"({"success":true})"}, "pending"},
        {"j1", {200, R"({"success":true,"status":"completed","landingPageId":"lp1"})"}, "completed"},
        {"", {200, "{}"}, "failed"},
        {"j1", {401, R"({"message":"Unauthorized"})"}, "failed"},
        {"j1", {404, R"({"message":"no job"})"}, "failed"},
        {"j1", {200, "not json"}, "failed"},
        {"j1", {503, "{}"}, "pending"},
        {"j1", {429, "{}"}, "pending"},
    };
    for (const auto& c : cases) {
        if (*c.jobId)
            sharedServer().script("GET", "/actions/getAiLandingPageJobStatus", c.answer, 1);
        const AiLandingPageJobState state = runTask(actions.getAiLandingPageJobStatus(c.jobId));
        EXPECT_EQ(state.status, c.status) << c.jobId << " " << c.answer.status << " " << c.answer.body;
    }
    EXPECT_EQ(runTask(actions.getAiLandingPageJobStatus("")).error, "jobId is required");
    const auto sent = sharedServer().requests("GET", "/actions/getAiLandingPageJobStatus");
    EXPECT_EQ(sent.size(), 7u);  // the empty id sent nothing
    EXPECT_EQ(sent[0].queryValues("jobId"), std::vector<std::string>{"j1"});
}
