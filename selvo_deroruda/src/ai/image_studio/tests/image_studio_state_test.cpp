// The studio state against the stand-in: what a run sends, its follow-up on
// the realtime channel, opening a generation, templates and the picker.

#include "selvo/core/http_types.h"
#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_export.h"
#include "selvo_deroruda/src/ai/image_studio/template_picker.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"
#include "testing/lost_answer.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/scroll_bar_room.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_png.h"
#include "transmit_client/transmit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <thread>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::loggedPart;
using selvo::testing::loggedPartNames;

const QString kChannel = QStringLiteral("users/u1/image_generations");

TEST(StudioTasksTest, StatusesLookupsAndFailureTexts)
{
    const std::pair<std::optional<QString>, StudioTaskStatus> statuses[] = {
        {QStringLiteral("processing"), StudioTaskStatus::processing},
        {QStringLiteral("completed"), StudioTaskStatus::completed},
        {QStringLiteral("published"), StudioTaskStatus::completed},
        {QStringLiteral("failed"), StudioTaskStatus::failed},
        {QStringLiteral("pending"), StudioTaskStatus::pending},
        {QStringLiteral("queued"), StudioTaskStatus::pending},
        {std::nullopt, StudioTaskStatus::pending},
    };
    for (const auto& [text, status] : statuses)
        EXPECT_EQ(studioTaskStatusOf(text), status) << text.value_or("none").toStdString();

    const std::vector<StudioTask> tasks = {
        {"1", QStringLiteral("g1"), QStringLiteral("r1"), StudioTaskStatus::completed},
        {"2", QStringLiteral("g1"), QStringLiteral("r2"), StudioTaskStatus::processing},
        {"3", std::nullopt, std::nullopt, StudioTaskStatus::sending},
        {"4", QStringLiteral("g2"), std::nullopt, StudioTaskStatus::failed},
    };
    EXPECT_EQ(findStudioTask(tasks, "g1", std::nullopt), 1);
    EXPECT_EQ(findStudioTask(tasks, "g1", QStringLiteral("r1")), 0);
    EXPECT_EQ(findStudioTask(tasks, "g1", QStringLiteral("r9")), -1);
    EXPECT_EQ(findStudioTask(tasks, "g3", std::nullopt), -1);
    EXPECT_TRUE(isGenerationIdBusy(tasks, "g1"));
    EXPECT_FALSE(isGenerationIdBusy(tasks, "g2"));

    const auto failure = [](int status, const char* body) {
        HttpResponse response;
        response.statusCode = status;
        response.body = body;
        return std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500", response));
    };
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        const i18n::Translations& t = selvo::testing::textsIn(language);
        const auto shown = [&](std::exception_ptr error) { return generateFailureWording(std::move(error)).in(t); };
        EXPECT_EQ(shown(failure(500, R"({"error":"quota"})")), "quota");
        EXPECT_EQ(shown(failure(422, R"({"message":"bad size"})")), "bad size");
        // Neither the status line nor a program's own text: the system's wording in the language shown.
        EXPECT_EQ(shown(failure(500, "oops")), t.g().somethingWentWrongPleaseTryAgain());
        EXPECT_EQ(shown(std::make_exception_ptr(std::runtime_error("offline"))), t.g().somethingWentWrongPleaseTryAgain());
    }
}

TEST(StudioExportTest, FileNames)
{
    const struct {
        const char* typed;
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"summer.webp", "summer.webp.png", "summer.webp", "png"},
        {"Poster.Png", "Poster.Png", "Poster", "Png"},
        {"a/b:c", "abc.png", "abc", "png"},
        {"  ", "selvo_ai_42.png", "selvo_ai_42", "png"},
        {"con", "selvo_ai_42.png", "selvo_ai_42", "png"},
        {"LPT1.txt", "selvo_ai_42.png", "selvo_ai_42", "png"},
        {"shot. . ", "shot.png", "shot", "png"},
        {"x\t<y>|z?*\"", "xyz.png", "xyz", "png"},
    };
    for (const auto& c : cases) {
        const QString name = exportFileName(QString::fromUtf8(c.typed), 42);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(splitExportFileName(name), std::make_pair(QString::fromUtf8(c.base), QString::fromUtf8(c.extension)));
    }
}

class StudioStateTest : public testing::StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        page = show(new QWidget);
    }
    void TearDown() override
    {
        state.reset();
        // The channel is left before the next test subscribes again: a
        // subscription still being left would pass for the next test's own.
        waitFor([] { return sv.realtime->find(kChannel) == nullptr; });
        StoresFixture::TearDown();
    }

    static selvo::testing::StandInServer& server() { return testing::StoresTestEnv::server(); }

    ImageStudioState& open(ImageStudioState::Options options = {})
    {
        if (!options.calls)
            options.calls = sdkImageStudioCalls();
        state = std::make_unique<ImageStudioState>(page, std::move(options));
        state->start();
        return *state;
    }
    ImageStudioState& openFollowing(ImageStudioState::Options options = {})
    {
        open(std::move(options));
        // Followed once this side has the hub's answer: the screen's handler is
        // attached then, and a record the hub sends before would find none.
        EXPECT_TRUE(waitFor([] { return testing::StoresTestEnv::followsChannel(kChannel); }));
        return *state;
    }
    static bool hubSaw(const std::string& action)
    {
        for (const auto& call : server().hubCalls())
            if (call.action == action && call.channel == kChannel.toStdString())
                return true;
        return false;
    }
    static std::vector<selvo::testing::LoggedRequest> posts()
    {
        return server().requests("POST", "/image_generations/generate");
    }
    static void record(const ordered_json& data)
    {
        server().broadcast(kChannel.toStdString(), {{"event", "updated"}, {"data", data}});
    }
    static void pause(int ms) { (void)waitFor([] { return false; }, ms); }
    // The snack bars shown so far run out on the test clock.
    void clearSnacks()
    {
        for (int i = 0; i < 10 && scope->snackBars()->isShowing(); ++i) {
            advance(12000);
            settle();
        }
    }
    void press()
    {
        state->generate();
        ASSERT_TRUE(waitFor([&] { return !state->isSubmitting(); }));
    }

    // Run rA of generation gA sent, its answer in.
    void sendRunA()
    {
        server().script("POST", "/image_generations/generate",
                        Answer::json(200, {{"id", "gA"}, {"status", "pending"}, {"configs", {{"runId", "rA"}}}}), 1);
        state->prompt()->setPlainText(QStringLiteral("a mug"));
        press();
    }
    // A read of gA finds rA done; its picture's address.
    static std::string scriptRunADone()
    {
        const std::string picture = server().origin() + "/__ai/generated/ig8.png";
        server().script("GET", "/image_generations/gA",
                        Answer::json(200, {{"id", "gA"},
                                           {"status", "completed"},
                                           {"generatedImageUrl", picture},
                                           {"configs", {{"runId", "rA"}}}}));
        return picture;
    }
    void expectRunAReadOnce(const std::string& picture)
    {
        ASSERT_TRUE(waitFor([&] { return state->generatedImageUrl().has_value(); }));
        EXPECT_EQ(state->generatedImageUrl(), QString::fromStdString(picture));
        EXPECT_FALSE(state->isGenerating());
        EXPECT_EQ(server().requests("GET", "/image_generations/gA").size(), 1u);
    }

    QWidget* page = nullptr;
    std::unique_ptr<ImageStudioState> state;
};

QByteArray png(int width, int height)
{
    const std::string bytes = selvo::testing::standInPng(200, 100, 50, width, height);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

TEST_F(StudioStateTest, WhatARunSends)
{
    open();
    // Nothing to send: a message and no request.
    state->prompt()->setPlainText(QStringLiteral("   "));
    press();
    EXPECT_EQ(snackText(), "Please enter a prompt or select an image to edit");
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(state->tasks().empty());

    // A picked picture, auto ratio, no prompt.
    state->setSourceImage(png(1200, 1500));
    press();
    ASSERT_EQ(posts().size(), 1u);
    const std::string body = posts()[0].body;
    EXPECT_EQ(loggedPart(body, "aspectRatio").data, "4:5");
    EXPECT_EQ(loggedPart(body, "resolution").data, "MEDIA_RESOLUTION_HIGH");
    EXPECT_EQ(loggedPart(body, "imageSize").data, "2K");  // no model: the default profile takes tiers
    const auto file = loggedPart(body, "imageFile");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^image_\\d+\\.png$"))
                    .match(QString::fromStdString(file.fileName))
                    .hasMatch())
        << file.fileName;
    EXPECT_EQ(file.contentType, "image/png");
    const auto names = loggedPartNames(body);
    for (const char* absent : {"prompt", "attachments", "id", "model", "background", "quality", "outputFormat"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;

    // A prompt with an upload still running, an address and a product.
    state->clearImage();
    state->prompt()->setPlainText(QStringLiteral(" a mug "));
    state->setAttachments({Attachment{.kind = AttachmentKind::image, .value = "pending://u9"},
                           Attachment{.kind = AttachmentKind::url, .value = "https://example.org/p"},
                           Attachment{.kind = AttachmentKind::product, .value = "p7", .label = "Mug"}});
    press();
    ASSERT_EQ(posts().size(), 2u);
    const std::string second = posts()[1].body;
    EXPECT_EQ(loggedPart(second, "prompt").data, "a mug");
    EXPECT_EQ(loggedPart(second, "aspectRatio").data, "1:1");
    EXPECT_EQ(ordered_json::parse(loggedPart(second, "attachments").data),
              ordered_json::parse(R"([{"type":"product","value":"p7","label":"Mug"}])"));
    EXPECT_EQ(loggedPart(second, "imageFile").data, "");
}

TEST_F(StudioStateTest, ARunFollowedToItsPicture)
{
    openFollowing();
    server().script("POST", "/image_generations/generate",
                    Answer::json(200, {{"id", "gA"}, {"status", "pending"}, {"configs", {{"runId", "rA"}}}}), 1);
    state->prompt()->setPlainText(QStringLiteral("a mug"));
    press();
    EXPECT_EQ(state->currentGenerationId(), "gA");
    EXPECT_EQ(state->currentRunId(), "rA");
    EXPECT_TRUE(state->isGenerating());
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].status, StudioTaskStatus::pending);
    EXPECT_EQ(state->primaryActionText(), "Processing...");
    EXPECT_EQ(snackText(), QStringLiteral("✅ Request sent. You will be notified when it is done"));
    clearSnacks();

    // Another run id of the same generation changes nothing on screen.
    const std::string picture = server().origin() + "/__ai/generated/ig7.png";
    record({{"id", "gA"}, {"status", "completed"}, {"generatedImageUrl", picture}, {"configs", {{"runId", "rZ"}}}});
    pause(200);
    EXPECT_TRUE(state->isGenerating());
    EXPECT_FALSE(state->generatedImageUrl());

    server().clearLog();
    record({{"id", "gA"},
            {"status", "completed"},
            {"generatedImageUrl", picture},
            {"configs", {{"runId", "rA"}}},
            {"generations", {{{"id", "i1"}, {"generatedImageUrl", picture}, {"configs", {{"prompt", "a mug"}}}}}}});
    ASSERT_TRUE(waitFor([&] { return state->sourceImageBytes().has_value(); }));
    EXPECT_EQ(snackText(), "Image generated successfully");
    EXPECT_FALSE(state->isGenerating());
    EXPECT_TRUE(state->isEditing());
    EXPECT_EQ(state->mode(), StudioMode::edit);
    EXPECT_EQ(state->generatedImageUrl(), QString::fromStdString(picture));
    EXPECT_EQ(state->sourceImageUrl(), QString::fromStdString(picture));
    EXPECT_EQ(state->tasks()[0].status, StudioTaskStatus::completed);
    EXPECT_EQ(state->history().pointer(), 0);
    EXPECT_EQ(state->primaryActionText(), "Apply");
    // Its publish and unpublish come back on the channel: the status follows, the
    // result is neither announced nor fetched again.
    clearSnacks();
    record({{"id", "gA"}, {"status", "published"}, {"generatedImageUrl", picture}, {"configs", {{"runId", "rA"}}}});
    ASSERT_TRUE(waitFor([&] { return state->isPublished(); }));
    record({{"id", "gA"}, {"status", "completed"}, {"generatedImageUrl", picture}, {"configs", {{"runId", "rA"}}}});
    ASSERT_TRUE(waitFor([&] { return !state->isPublished(); }));
    EXPECT_FALSE(scope->snackBars()->isShowing());
    std::size_t fetches = 0;
    for (const auto& request : server().requests())
        if (request.path == "/__ai/generated/ig7.png") {
            ++fetches;
            EXPECT_EQ(request.headerCount("Authorization"), 0u);
        }
    EXPECT_EQ(fetches, 1u);

    // The next run continues gA and sends the result as its source.
    server().script("POST", "/image_generations/generate",
                    Answer::json(200, {{"id", "gA"}, {"status", "processing"}, {"configs", {{"runId", "rB"}}}}), 1);
    clearSnacks();
    press();
    clearSnacks();
    EXPECT_EQ(loggedPart(posts().back().body, "id").data, "gA");
    EXPECT_EQ(loggedPart(posts().back().body, "imageFile").contentType, "image/png");

    // Completed without a picture: one read of the record; still none fails the run.
    server().script("GET", "/image_generations/gA",
                    Answer::json(200, {{"id", "gA"}, {"status", "completed"}, {"configs", {{"runId", "rB"}}}}));
    record({{"id", "gA"}, {"status", "completed"}, {"configs", {{"runId", "rB"}}}});
    ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
    EXPECT_EQ(snackText(), "Failed to generate image");
    pause(100);
    EXPECT_EQ(server().requests("GET", "/image_generations/gA").size(), 1u);

    // A server failure of the current run shows its error.
    server().script("POST", "/image_generations/generate",
                    Answer::json(200, {{"id", "gA"}, {"status", "pending"}, {"configs", {{"runId", "rC"}}}}), 1);
    clearSnacks();
    press();
    clearSnacks();
    record({{"id", "gA"}, {"status", "failed"}, {"configs", {{"runId", "rC"}, {"error", "Blocked prompt"}}}});
    ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
    EXPECT_EQ(snackText(), "Blocked prompt");
}

TEST_F(StudioStateTest, TheStandInsRunsEndOnTheirClock)
{
    openFollowing();
    state->prompt()->setPlainText(QStringLiteral("a mug"));
    press();
    ASSERT_TRUE(state->currentGenerationId());
    const QString id = *state->currentGenerationId();
    selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime / 4);
    ASSERT_TRUE(waitFor([&] { return state->currentGenerationStatus() == QLatin1String("processing"); }));
    EXPECT_TRUE(state->isGenerating());
    selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
    ASSERT_TRUE(waitFor([&] { return state->sourceImageBytes().has_value(); }));
    EXPECT_EQ(state->generatedImageUrl(), QString::fromStdString(server().origin()) + "/__ai/generated/" + id + "-1.png");
    ASSERT_EQ(state->history().entries().size(), 1u);
    EXPECT_EQ(state->history().entries()[0].prompt, "a mug");

    // The next run edits the result on the same generation; "fail" in the prompt fails it.
    state->prompt()->setPlainText(QStringLiteral("please fail"));
    press();
    EXPECT_EQ(loggedPart(posts().back().body, "id").data, id.toStdString());
    EXPECT_FALSE(loggedPart(posts().back().body, "imageFile").data.empty());
    clearSnacks();
    selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
    ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
    EXPECT_EQ(snackText(), "The image model could not draw this picture.");
}

TEST_F(StudioStateTest, AReconnectWhileGeneratingReadsTheRunOnce)
{
    openFollowing();
    sendRunA();
    const std::string picture = scriptRunADone();
    server().dropStreams();
    expectRunAReadOnce(picture);
}

// The run ends on the hub while its answer is still on the way: the record
// names a run this side does not know yet, so the run is read once the answer is in.
TEST_F(StudioStateTest, ARunEndedBeforeItsAnswerIsReadOnce)
{
    openFollowing();
    selvo::testing::AnswerGate gate;
    server().route("POST", "/image_generations/generate",
                   gate.holdFirstThenAnswer(
                       Answer::json(200, {{"id", "gA"}, {"status", "pending"}, {"configs", {{"runId", "rA"}}}})));
    const std::string picture = scriptRunADone();
    state->prompt()->setPlainText(QStringLiteral("a mug"));
    state->generate();
    ASSERT_TRUE(waitFor([] { return posts().size() == 1; }));
    record({{"id", "gA"},
            {"status", "completed"},
            {"generatedImageUrl", picture},
            {"configs", {{"runId", "rA"}}},
            {"generations", {{{"id", "gA-rA"}, {"generatedImageUrl", picture}, {"configs", {{"prompt", "a mug"}}}}}}});
    // Seen by the state (its history took the picture) before the answer comes.
    ASSERT_TRUE(waitFor([&] { return state->history().entries().size() == 1; }));
    EXPECT_TRUE(state->isSubmitting());
    gate.open();
    expectRunAReadOnce(picture);
}

// The SDK's calls, the answers of the reads of one generation counted.
ImageStudioState::Options countingReads(const std::shared_ptr<int>& answered)
{
    auto calls = std::make_shared<ImageStudioCalls>(*sdkImageStudioCalls());
    calls->findGeneration = [inner = calls->findGeneration, answered](QString id) {
        return [](QCoro::Task<Json> reading, std::shared_ptr<int> count) -> QCoro::Task<Json> {
            Json record = co_await std::move(reading);
            ++*count;
            co_return record;
        }(inner(std::move(id)), answered);
    };
    return {.calls = calls};
}

// The read after the hub came back is overtaken: the run ends on the hub while
// the read is on its way, and the read's answer, older (still drawing),
// neither starts the run again nor shows it drawing.
TEST_F(StudioStateTest, AReadTheHubOvertookChangesNothing)
{
    const auto answered = std::make_shared<int>(0);
    openFollowing(countingReads(answered));
    const std::string picture = server().origin() + "/__ai/generated/ig8.png";
    const struct {
        const char* run;
        ordered_json end;
    } cases[] = {
        {"rA", {{"status", "failed"}, {"configs", {{"runId", "rA"}, {"error", "Blocked prompt"}}}}},
        {"rB", {{"status", "completed"}, {"generatedImageUrl", picture}, {"configs", {{"runId", "rB"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        server().script("POST", "/image_generations/generate",
                        Answer::json(200, {{"id", "gA"}, {"status", "pending"}, {"configs", {{"runId", c.run}}}}), 1);
        state->prompt()->setPlainText(QStringLiteral("a mug"));
        press();
        ASSERT_TRUE(state->isGenerating());
        selvo::testing::AnswerGate gate;
        server().route("GET", "/image_generations/gA",
                       gate.holdFirstThenAnswer(
                           Answer::json(200, {{"id", "gA"}, {"status", "processing"}, {"configs", {{"runId", c.run}}}})));
        const int answers = *answered;
        const std::size_t reads = server().requests("GET", "/image_generations/gA").size();
        server().dropStreams();
        ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_generations/gA").size() == reads + 1; }, 15000));
        ordered_json ended = c.end;
        ended["id"] = "gA";
        record(ended);
        const QString status = QString::fromStdString(ended.value("status", ""));
        ASSERT_TRUE(waitFor([&] { return state->currentGenerationStatus() == status; }));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return *answered == answers + 1; }));
        EXPECT_FALSE(state->isGenerating());
        EXPECT_EQ(state->currentGenerationStatus().value_or(QString()).toStdString(), status.toStdString());
    }
}

// The read after the hub came back fails: the run stays owed and is read again
// a little later, not only at the next loss of the hub.
TEST_F(StudioStateTest, AFailedReadAfterAReconnectIsTriedAgain)
{
    openFollowing();
    sendRunA();
    server().script("GET", "/image_generations/gA", Answer::json(503, {{"message", "busy"}}), 1);
    const std::string picture = scriptRunADone();
    server().dropStreams();
    ASSERT_TRUE(waitFor([] { return server().requests("GET", "/image_generations/gA").size() == 1; }, 15000));
    pause(100);
    EXPECT_TRUE(state->isGenerating());
    EXPECT_EQ(server().requests("GET", "/image_generations/gA").size(), 1u) << "tried again at once";
    // Only the studio's clock brings the next read: it runs on until it comes.
    ASSERT_TRUE(waitFor([&] {
        advance(500);
        return state->generatedImageUrl().has_value();
    }));
    EXPECT_EQ(state->generatedImageUrl(), QString::fromStdString(picture));
    EXPECT_FALSE(state->isGenerating());
    EXPECT_EQ(server().requests("GET", "/image_generations/gA").size(), 2u);
}

// Opened while the hub is away, the run's records never arrive: it is read
// once, after the hub holds the channel again (a read before could miss the
// record sent between its answer and the registration).
TEST_F(StudioStateTest, ARunSentWhileTheHubIsAwayIsReadOnceTheChannelIsHeld)
{
    server().setRefuseStreams(true);
    server().dropStreams();
    ASSERT_TRUE(waitFor([] { return sv.realtime->hub().status() == transmit::TransmitStatus::reconnecting; }));
    open();
    sendRunA();
    ASSERT_TRUE(state->isGenerating());
    const std::string picture = scriptRunADone();
    selvo::testing::AnswerGate registering;
    server().script("POST", "/__transmit/subscribe", Answer{.status = 204, .body = {}, .held = registering.held()});
    server().setRefuseStreams(false);
    ASSERT_TRUE(waitFor([] { return hubSaw("subscribe"); }, 15000));
    EXPECT_TRUE(server().requests("GET", "/image_generations/gA").empty()) << "read before the channel was held";
    registering.open();
    expectRunAReadOnce(picture);
}

TEST_F(StudioStateTest, PicturesLoadedByAddressAndCleared)
{
    open();
    const QString base = QString::fromStdString(server().origin());
    selvo::testing::runTask(state->loadImageFromUrl(base + "/__ai/preview/3.png"));
    ASSERT_TRUE(state->sourceImageBytes());
    EXPECT_EQ(state->sourceImageUrl(), base + "/__ai/preview/3.png");
    EXPECT_TRUE(state->isEditing());
    const QByteArray shown = *state->sourceImageBytes();

    // A picture gone from the storage (a teammate deleted it) says so and keeps the one shown.
    selvo::testing::runTask(state->loadImageFromUrl(base + "/__ai/missing.png"));
    EXPECT_EQ(snackText(), "Failed to load image");
    ASSERT_TRUE(state->sourceImageBytes());
    EXPECT_EQ(*state->sourceImageBytes(), shown);
    EXPECT_EQ(state->sourceImageUrl(), base + "/__ai/preview/3.png");
    advance(11000);  // the bar ends
    ASSERT_TRUE(waitFor([&] { return snackText().isEmpty(); }));

    ImagePromptTemplate chosen;
    chosen.id = "t";
    chosen.prompt = "p";
    state->applyTemplate(chosen);
    state->prompt()->setPlainText(QStringLiteral("keep me"));
    state->setAttachments({Attachment{.kind = AttachmentKind::product, .value = "p7"}});
    state->clearImage();
    EXPECT_FALSE(state->sourceImageBytes());
    EXPECT_FALSE(state->sourceImageUrl());
    EXPECT_EQ(state->mode(), StudioMode::generate);
    EXPECT_FALSE(state->selectedTemplate());
    EXPECT_EQ(state->prompt()->toPlainText(), "keep me");
    EXPECT_EQ(state->attachments().size(), 1u);

    // Unreachable: the failure is shown.
    selvo::testing::runTask(state->loadImageFromUrl(QStringLiteral("http://127.0.0.1:1/x.png")));
    EXPECT_TRUE(snackText().startsWith("Failed to load image: ")) << snackText().toStdString();
}

// A picture still on its way when the source changed (a new session, the
// picture cleared, a file dropped, another picture chosen) is dropped: it
// never takes the studio back to the picture left.
TEST_F(StudioStateTest, APictureAnsweredAfterTheSourceChangedIsDropped)
{
    open();
    const QString base = QString::fromStdString(server().origin());
    const QString later = base + "/__ai/preview/4.png";
    const struct {
        const char* how;
        std::function<void()> change;
        std::optional<QByteArray> bytes;  // the source afterwards
        std::optional<QString> url;
    } cases[] = {
        {"new", [&] { state->startNewGeneration(); }, std::nullopt, std::nullopt},
        {"clear", [&] { state->clearImage(); }, std::nullopt, std::nullopt},
        {"dropped", [&] { state->setSourceImage(png(40, 30)); }, png(40, 30), std::nullopt},
        {"another", [&] { selvo::testing::runTask(state->loadImageFromUrl(later)); }, std::nullopt, later},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string path = "/__ai/late/" + std::to_string(++n) + ".png";
        selvo::testing::AnswerGate gate;
        server().outsideRoute("GET", path, [held = gate.held()](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
            const std::string bytes = selvo::testing::standInPng(10, 10, 10, 20, 20);
            return Answer{.status = 200, .body = bytes, .contentType = "image/png", .held = held};
        });
        bool done = false;
        [](ImageStudioState* studio, QString url, bool& ended) -> QCoro::Task<> {
            co_await studio->loadImageFromUrl(url);
            ended = true;
        }(state.get(), base + QString::fromStdString(path), done);
        ASSERT_TRUE(waitFor([&] {
            const auto all = server().requests();
            return std::any_of(all.begin(), all.end(), [&](const auto& request) { return request.path == path; });
        }));
        c.change();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(state->sourceImageBytes().has_value(), c.bytes.has_value() || c.url.has_value());
        if (c.bytes) {
            EXPECT_TRUE(state->sourceImageBytes() == c.bytes);
        }
        EXPECT_EQ(state->sourceImageUrl().value_or(QString()).toStdString(), c.url.value_or(QString()).toStdString());
        EXPECT_EQ(state->mode(), c.bytes || c.url ? StudioMode::edit : StudioMode::generate);
        state->clearImage();
    }
}

TEST_F(StudioStateTest, TheImageEditorEditsTheSource)
{
    open();
    auto* editor = scope->addHolder<ImageEditor>(new FakeImageEditor);
    auto* fake = static_cast<FakeImageEditor*>(editor);
    selvo::testing::runTask(state->openImageEditor());
    EXPECT_EQ(snackText(), "No image to edit");
    clearSnacks();

    state->setSourceImage(png(40, 30));
    fake->answers.push_back(std::nullopt);  // cancelled
    selvo::testing::runTask(state->openImageEditor());
    EXPECT_EQ(state->sourceImageBytes(), png(40, 30));
    EXPECT_FALSE(scope->snackBars()->isShowing());

    fake->answers.push_back(png(20, 20));
    selvo::testing::runTask(state->openImageEditor());
    EXPECT_EQ(fake->openedBytes.size(), 2);
    EXPECT_EQ(state->sourceImageBytes(), png(20, 20));
    EXPECT_TRUE(state->isEditing());
    EXPECT_EQ(snackText(), "Edits saved. You can continue editing or generating");
}

TEST_F(StudioStateTest, PublishingTheGeneration)
{
    open();
    server().script("GET", "/image_generations/gB",
                    Answer::json(200, {{"id", "gB"}, {"status", "completed"}, {"generatedImageUrl", "https://cdn.example/b.png"}}));
    selvo::testing::runTask(state->openGenerationById(QStringLiteral("gB")));
    EXPECT_FALSE(state->canPublish());  // no picture on screen: the record had no images
    server().script("PATCH", "/image_generations/gB", Answer::json(200, {{"id", "gB"}, {"status", "published"}}), 1);
    selvo::testing::runTask(state->setPublished(true));
    const auto patches = server().requests("PATCH", "/image_generations/gB");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].json(), ordered_json::parse(R"({"status":"published"})"));
    EXPECT_TRUE(state->isPublished());
    clearSnacks();
    server().script("PATCH", "/image_generations/gB", Answer::json(200, {{"id", "gB"}, {"status", "completed"}}), 1);
    selvo::testing::runTask(state->setPublished(false));
    EXPECT_EQ(server().requests("PATCH", "/image_generations/gB").back().json(), ordered_json::parse(R"({"status":"completed"})"));
    EXPECT_EQ(snackText(), "Unpublished");
    EXPECT_FALSE(state->isPublished());
    clearSnacks();
    server().script("PATCH", "/image_generations/gB", Answer::json(500, {{"error", "down"}}), 1);
    selvo::testing::runTask(state->setPublished(true));
    EXPECT_EQ(snackText(), "Failed: down");
    EXPECT_FALSE(state->isPublished());
}

// A run whose answer comes after its session was left (a new one, the picture
// cleared, another generation opened) stays a task of the list: neither its
// answer nor its picture takes over what the screen shows now.
TEST_F(StudioStateTest, ARunAnsweredAfterItsSessionWasLeftDoesNotTakeOver)
{
    openFollowing();
    server().script("GET", "/image_generations/gB", Answer::json(200, {{"id", "gB"}, {"status", "completed"}}));
    const struct {
        const char* how;
        std::function<void()> leave;
        std::optional<QString> current;
    } cases[] = {
        {"new", [&] { state->startNewGeneration(); }, std::nullopt},
        {"clear", [&] { state->clearImage(); }, std::nullopt},
        {"open", [&] { selvo::testing::runTask(state->openGenerationById(QStringLiteral("gB"))); }, QStringLiteral("gB")},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        ++sent;
        const std::string id = "gL" + std::to_string(sent);
        const std::string run = "rL" + std::to_string(sent);
        selvo::testing::AnswerGate answering;
        Answer answer = Answer::json(200, {{"id", id}, {"status", "pending"}, {"configs", {{"runId", run}}}});
        answer.held = answering.held();
        server().script("POST", "/image_generations/generate", answer, 1);
        state->prompt()->setPlainText(QStringLiteral("a mug"));
        state->generate();
        ASSERT_TRUE(waitFor([&] { return posts().size() == sent; })) << c.how;
        c.leave();
        EXPECT_FALSE(state->isSubmitting()) << c.how;
        answering.open();
        ASSERT_TRUE(waitFor([&] { return state->tasks().back().id == QString::fromStdString(id); })) << c.how;
        EXPECT_EQ(state->currentGenerationId(), c.current) << c.how;
        EXPECT_FALSE(state->currentRunId()) << c.how;
        EXPECT_FALSE(state->isGenerating()) << c.how;
        EXPECT_FALSE(state->isSubmitting()) << c.how;

        const std::string picture = server().origin() + "/__ai/generated/ig7.png";
        record({{"id", id}, {"status", "completed"}, {"generatedImageUrl", picture}, {"configs", {{"runId", run}}}});
        ASSERT_TRUE(waitFor([&] { return state->tasks().back().status == StudioTaskStatus::completed; })) << c.how;
        EXPECT_FALSE(state->generatedImageUrl()) << c.how;
        EXPECT_FALSE(state->sourceImageBytes()) << c.how;
        EXPECT_EQ(state->mode(), StudioMode::generate) << c.how;
        clearSnacks();
        state->startNewGeneration();
    }
}

// One more run whose answer was lost may have started and spent its credits:
// the next press takes that run instead of starting another; one lost on its
// way goes again, and while the generation cannot be read the next press looks
// there first. The same for a generation opened from the list, the run it
// holds not being the one the lost press started, of the same prompt though it is.
TEST_F(StudioStateTest, AnotherRunWhoseAnswerWasLostIsNotRunTwice)
{
    for (const bool opened : {false, true})
        for (const auto& c : selvo::testing::kLostAnswers) {
            SCOPED_TRACE(std::string(c.name) + (opened ? ", opened from the list" : ", run here"));
            auto calls = std::make_shared<ImageStudioCalls>(*sdkImageStudioCalls());
            auto unreadable = std::make_shared<int>(0);
            calls->findGeneration = selvo::testing::unreadableWhile(unreadable, calls->findGeneration);
            // From -1: the first run is answered, the one after it is the one lost.
            auto tries = std::make_shared<int>(-1);
            auto id = std::make_shared<QString>();
            calls->generateImage = selvo::testing::firstAnswerLost<Json>(
                c, tries, selvo::testing::lookUnreadable(c, unreadable), calls->generateImage);
            state.reset();
            ASSERT_TRUE(waitFor([] { return sv.realtime->find(kChannel) == nullptr; }));
            openFollowing({.calls = calls});
            state->prompt()->setPlainText(QStringLiteral("a mug"));
            press();
            ASSERT_TRUE(state->currentGenerationId());
            *id = *state->currentGenerationId();
            selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
            ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
            const auto heldRun = [&] {
                const auto held = server().find("image_generations", id->toStdString());
                return held ? QString::fromStdString((*held)["configs"].value("runId", "")) : QString();
            };
            const QString first = heldRun();
            ASSERT_FALSE(first.isEmpty());
            if (opened) {
                state.reset();
                ASSERT_TRUE(waitFor([] { return sv.realtime->find(kChannel) == nullptr; }));
                openFollowing({.generationId = *id, .calls = calls});
                ASSERT_TRUE(waitFor([&] { return state->currentGenerationId() == *id && !state->history().entries().empty(); }));
            }

            clearSnacks();
            for (int press = 0; !snackText().startsWith(QStringLiteral("✅")); ++press) {
                ASSERT_LE(press, c.unreadable + 1);
                clearSnacks();
                state->prompt()->setPlainText(QStringLiteral("a mug"));
                this->press();
            }
            std::size_t reruns = 0;
            for (const auto& post : posts())
                reruns += loggedPart(post.body, "id").data == id->toStdString() ? 1 : 0;
            EXPECT_EQ(reruns, 1u) << "one more run started";
            EXPECT_NE(heldRun(), first);
            EXPECT_EQ(state->currentRunId(), heldRun());
            EXPECT_EQ(*tries, c.writes());
            selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
            ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
            clearSnacks();
            server().clearLog();
        }
}

// The first run of a generation whose answer was lost may have started and
// spent its credits: the next press takes that run, found among more than a
// page of the user's generations, and not an older one of the same prompt;
// one lost on its way goes again, and while the generations cannot be read the
// next press looks there first.
TEST_F(StudioStateTest, AFirstRunWhoseAnswerWasLostIsNotRunTwice)
{
    selvo::testing::putOlderGenerations(server(), "u1", 25);
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        auto calls = std::make_shared<ImageStudioCalls>(*sdkImageStudioCalls());
        auto unreadable = std::make_shared<int>(0);
        calls->listGenerations = selvo::testing::unreadableWhile(unreadable, calls->listGenerations);
        // From -1: an older run of the same prompt is answered, the one after it is the one lost.
        auto tries = std::make_shared<int>(-1);
        calls->generateImage = selvo::testing::firstAnswerLost<Json>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), calls->generateImage);
        state.reset();
        ASSERT_TRUE(waitFor([] { return sv.realtime->find(kChannel) == nullptr; }));
        openFollowing({.calls = calls});
        const QString prompt = QStringLiteral("a mug, ") + QString::fromUtf8(c.name);
        state->prompt()->setPlainText(prompt);
        press();
        ASSERT_TRUE(state->currentGenerationId());
        const QString older = *state->currentGenerationId();
        state->startNewGeneration();

        for (int press = 0; !state->currentGenerationId(); ++press) {
            ASSERT_LE(press, c.unreadable + 1);
            state->prompt()->setPlainText(prompt);
            this->press();
        }
        std::vector<std::string> made;
        for (const ordered_json& record : server().items("image_generations"))
            if (record["configs"].value("prompt", "") == prompt.toStdString() && record.value("id", "") != older.toStdString())
                made.push_back(record.value("id", ""));
        ASSERT_EQ(made.size(), 1u) << "one run started";
        EXPECT_EQ(state->currentGenerationId(), QString::fromStdString(made.front()));
        EXPECT_EQ(state->currentRunId(),
                  QString::fromStdString(server().item("image_generations", made.front())["configs"].value("runId", "")));
        EXPECT_EQ(*tries, c.writes());
        selvo::testing::advanceAiImageRuns(server(), selvo::testing::kAiImageRunTime);
        ASSERT_TRUE(waitFor([&] { return !state->isGenerating(); }));
        clearSnacks();
        server().clearLog();
    }
}

TEST_F(StudioStateTest, ARefusedRunCanBeSentAgain)
{
    open();
    server().script("POST", "/image_generations/generate", Answer::json(500, {{"error", "quota"}}), 1);
    state->prompt()->setPlainText(QStringLiteral("a mug"));
    press();
    EXPECT_EQ(snackText(), "quota");
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].status, StudioTaskStatus::failed);
    EXPECT_FALSE(state->currentGenerationId());
    EXPECT_EQ(posts().size(), 1u);
    press();
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_EQ(state->prompt()->toPlainText(), "a mug");

    // A second press while the first is being sent does nothing.
    server().route("POST", "/image_generations/generate", [](const selvo::testing::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return std::optional<Answer>();
    });
    state->generate();
    state->generate();
    ASSERT_TRUE(waitFor([&] { return !state->isSubmitting(); }));
    EXPECT_EQ(posts().size(), 3u);
}

TEST_F(StudioStateTest, RecordsRefreshTheSidebarAtMostTwiceAndMergeOnce)
{
    openFollowing();
    const ordered_json image = {{"id", "i5"}, {"generatedImageUrl", "https://cdn.example/5.png"}};
    for (int i = 0; i < 10; ++i)
        record({{"id", "other"}, {"status", "processing"}, {"generations", {image}}});
    ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_generations").size() == 1; }));
    pause(200);
    EXPECT_EQ(server().requests("GET", "/image_generations").size(), 1u);
    clock.advance(milliseconds(1000));
    ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_generations").size() == 2; }));
    clock.advance(milliseconds(3000));
    pause(100);
    EXPECT_EQ(server().requests("GET", "/image_generations").size(), 2u);
    EXPECT_EQ(state->history().entries().size(), 1u);
    // Another generation's record leaves the screen alone.
    EXPECT_FALSE(state->isGenerating());
    EXPECT_FALSE(state->generatedImageUrl());
}

TEST_F(StudioStateTest, OpeningAGenerationById)
{
    open(ImageStudioState::Options{.generationId = QStringLiteral("../x")});
    pause(200);
    for (const char* bad : {"", "/", "..", "a/b"})
        selvo::testing::runTask(state->openGenerationById(QString::fromLatin1(bad)));
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path.rfind("/api/v1/image_generations/", 0), std::string::npos) << request.path;

    // Unknown: the loader closes and nothing changes.
    server().script("GET", "/image_generations/missing", Answer::json(404, {{"message", "Not found"}}));
    auto missing = state->openGenerationById(QStringLiteral("missing"));
    EXPECT_TRUE(state->isLoaderShown());
    selvo::testing::runTask(std::move(missing));
    EXPECT_FALSE(state->isLoaderShown());
    EXPECT_FALSE(state->currentGenerationId());
    EXPECT_TRUE(state->history().entries().empty());

    server().script("GET", "/image_generations/g9",
                    Answer::json(200, ordered_json::parse(R"({"id": "g9", "status": "processing", "generations": [
        {"id": "i1", "generatedImageUrl": "https://cdn.example/1.png", "configs": {"prompt": "first"}},
        {"id": "i2", "generatedImageUrl": "https://cdn.example/2.png",
         "configs": {"prompt": " second ", "model": "m2", "aspectRatio": "16:9", "resolution": "MEDIA_RESOLUTION_LOW"}}]})")));
    selvo::testing::runTask(state->openGenerationById(QStringLiteral(" g9 ")));
    EXPECT_EQ(state->currentGenerationId(), "g9");
    EXPECT_EQ(state->currentGenerationStatus(), "processing");
    EXPECT_TRUE(state->isGenerating());
    EXPECT_EQ(state->history().pointer(), 1);
    EXPECT_EQ(state->prompt()->toPlainText(), "second");
    EXPECT_EQ(state->aspectRatio(), ImageAspectRatio::landscape16x9);
    EXPECT_EQ(state->resolution(), ImageResolution::low);
    EXPECT_EQ(state->selectedModelId(), "m2");
    EXPECT_EQ(state->generatedImageUrl(), "https://cdn.example/2.png");
    EXPECT_FALSE(state->sourceImageBytes());  // not a fetchable picture here

    state->undo();
    EXPECT_EQ(state->history().pointer(), 0);
    EXPECT_EQ(state->prompt()->toPlainText(), "first");
    EXPECT_EQ(state->aspectRatio(), ImageAspectRatio::square);
    state->undo();  // at pointer 0
    EXPECT_EQ(state->history().pointer(), 0);

    // A press while the opened run is processing (no local task) continues it.
    state->prompt()->setPlainText(QStringLiteral("brighter"));
    press();
    EXPECT_EQ(loggedPart(posts().back().body, "id").data, "g9");
}

TEST_F(StudioStateTest, TemplatesFillThePromptAndTagsFilterTheList)
{
    open();
    ImagePromptTemplate poster;
    poster.id = "t1";
    poster.name = "Poster";
    poster.prompt = "Poster of {product} in {style}";
    poster.propsSchema = JsonMap(Json::parse(R"({"product": {"placeholder": "{product}", "default": "cup"},
        "style": {"placeholder": "{style}", "name": "Style", "default": "flat"}})"));
    poster.props = JsonMap(Json::parse(R"({"product": "bowl"})"));
    state->applyTemplate(poster);
    EXPECT_EQ(state->templateProps(), Json::parse(R"({"product": "bowl", "style": "flat"})"));
    state->setTemplateProp(QStringLiteral("product"), Json("mug"));
    state->setTemplateProp(QStringLiteral("style"), Json("  "));
    press();
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(loggedPart(posts()[0].body, "prompt").data,
              "Poster of mug in {style}\n\nTemplate variables\n- Product: mug");
    state->prompt()->setPlainText(QStringLiteral(" warm light "));
    EXPECT_EQ(state->effectivePromptText(), "Poster of mug in {style}\n\nTemplate variables\n- Product: mug\n\nwarm light");
    state->clearTemplate();
    EXPECT_EQ(state->effectivePromptText(), "warm light");

    state->chooseTemplateTag(QStringLiteral("studio"));
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/image_prompt_templates").empty(); }));
    const auto listing = server().requests("GET", "/image_prompt_templates").back();
    EXPECT_EQ(listing.queryValues("tags"), std::vector<std::string>{"studio"});
    EXPECT_EQ(listing.queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(listing.queryValues("limit"), std::vector<std::string>{"40"});
    state->chooseTemplateTag(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_prompt_templates").size() == 2; }));
    EXPECT_TRUE(server().requests("GET", "/image_prompt_templates").back().queryValues("tags").empty());
}

TEST_F(StudioStateTest, ClosingTheStudioLeavesOtherOwnersOfTheChannel)
{
    openFollowing();
    std::shared_ptr<Subscription> other = selvo::testing::runTask(sv.realtime->subscribe(kChannel));
    std::vector<Json> received;
    auto listener = other->listen([&](const Json& payload) { received.push_back(payload); });
    EXPECT_EQ(sv.realtime->holds(kChannel), 2);
    state.reset();
    ASSERT_TRUE(waitFor([] { return sv.realtime->holds(kChannel) == 1; }));
    record({{"id", "x"}, {"status", "pending"}});
    EXPECT_TRUE(waitFor([&] { return received.size() == 1; }));
    selvo::testing::runTask(sv.realtime->unsubscribe(kChannel));
}

TEST_F(StudioStateTest, ThePickerFiltersByTagAndOpensThePropsDialog)
{
    // The tags' row is as tall as its chips (a picker opened on loaded
    // templates once took the height of chips not yet styled, and its scroll
    // bar cut them).
    const auto chipsWhole = [this] {
        auto* scroll = find<QScrollArea>(QStringLiteral("templateTagScroll"));
        if (!scroll || !scroll->widget())
            return false;
        if (scroll->viewport()->height() < scroll->widget()->sizeHint().height())
            return false;
        for (QPushButton* chip : scroll->widget()->findChildren<QPushButton*>())
            if (chip->mapTo(scroll->viewport(), QPoint(0, chip->height())).y() > scroll->viewport()->height())
                return false;
        return true;
    };
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::ar, "ar"}, {Language::fr, "fr"}}) {
        state.reset();
        openScreen(1100, 760, language);
        page = show(new QWidget);
        auto* images = scope->addHolder<ImageCache>(new FakeImageCache);
        for (int n = 0; n < 26; ++n) {
            QImage preview(90, 160, QImage::Format_RGB32);
            preview.fill(QColor::fromHsv((n * 47) % 360, 90, 210));
            static_cast<FakeImageCache*>(images)->insertImage(
                QStringLiteral("http://127.0.0.1:3333/__ai/preview/%1.png").arg(n), preview);
        }
        open();
        showPromptTemplatePicker(state.get(), page);
        const bool shown = waitFor([&] { return find<QWidget>(QStringLiteral("template_ipt4601")) != nullptr; });
        if (!shown) {
            auto* list = find<ResourceView>(QStringLiteral("templateList"));
            qWarning() << "picker" << (find<QWidget>(QStringLiteral("templatePicker")) != nullptr) << "list"
                       << (list ? int(list->shown()) : -1) << server().requests("GET", "/image_prompt_templates").size();
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName().startsWith(QLatin1String("template")) || w->objectName().contains(QLatin1String("Route")))
                    qWarning() << w << w->window() << window.get() << w->isVisible();
        }
        ASSERT_TRUE(shown) << code;
        ASSERT_NE(find<QPushButton>(QStringLiteral("templateTag_studio")), nullptr);
        advance(400);
        settle();
        EXPECT_TRUE(chipsWhole()) << code;
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_studio_templates_%1").arg(code));

        find<QPushButton>(QStringLiteral("templateTag_lifestyle"))->click();
        ASSERT_TRUE(waitFor([&] {
            const auto lists = server().requests("GET", "/image_prompt_templates");
            return !lists.empty() && lists.back().queryValues("tags") == std::vector<std::string>{"lifestyle"};
        }));
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("templateTag_lifestyle"))->isChecked());
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("template_ipt4600")) == nullptr
                                         && find<QWidget>(QStringLiteral("template_ipt4601")) != nullptr; }));
        QWidget* card = find<QWidget>(QStringLiteral("template_ipt4601"));
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templatePropsDialog")) != nullptr; }));
        ASSERT_TRUE(state->selectedTemplate());
        EXPECT_EQ(state->selectedTemplate()->id, "ipt4601");
        EXPECT_EQ(state->templateProps()["city"], Json("Algiers"));
        advance(400);
        settle();
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_studio_template_props_%1").arg(code));
        find<QPushButton>(QStringLiteral("templatePropsClose"))->click();
        advance(400);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templatePropsDialog")) == nullptr; }));

        // The picker opens again on the chosen tag and the templates it holds, reading none again.
        const std::size_t read = server().requests("GET", "/image_prompt_templates").size();
        showPromptTemplatePicker(state.get(), page);
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("templateTag_lifestyle")) != nullptr; }));
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("templateTag_lifestyle"))->isChecked());
        EXPECT_EQ(server().requests("GET", "/image_prompt_templates").back().queryValues("tags"),
                  std::vector<std::string>{"lifestyle"});
        advance(400);
        settle();
        EXPECT_EQ(server().requests("GET", "/image_prompt_templates").size(), read);
        EXPECT_NE(find<QWidget>(QStringLiteral("template_ipt4601")), nullptr);
        EXPECT_TRUE(chipsWhole()) << code << " opened again";
        QTest::keyClick(find<QWidget>(QStringLiteral("templatePicker")), Qt::Key_Escape);
        advance(400);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templatePicker")) == nullptr; }));
        state->chooseTemplateTag(std::nullopt);
    }
}

// The template cards keep clear of the grid's scroll bar, which floats in the panel's side
// padding on the end side: on the left in Arabic, on the right otherwise, as a side panel and a sheet.
TEST_F(StudioStateTest, TheTemplateCardsKeepClearOfTheirScrollBar)
{
    for (const int width : {460, 1280})
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(std::to_string(width) + (language == Language::ar ? " ar" : " en"));
            state.reset();
            openScreen(width, 800, language);
            page = show(new QWidget);
            open();
            showPromptTemplatePicker(state.get(), page);
            ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("template_ipt4601")) != nullptr; }));
            advance(400);
            settle();
            auto* scroll = find<QScrollArea>(QStringLiteral("templateGridScroll"));
            ASSERT_NE(scroll, nullptr);
            QWidget* grid = find<QWidget>(QStringLiteral("template_ipt4601"))->parentWidget();
            const std::optional<int> room = selvo::testing::roomBesideScrollBar(scroll, grid, grid->rect());
            ASSERT_TRUE(room.has_value());
            EXPECT_GE(*room, 8);
            EXPECT_TRUE(selvo::testing::scrollBarsOnEndSide(scroll, language == Language::ar));
            selvo::testing::saveScreenshot(window.get(), QStringLiteral("image_studio_template_grid_%1_%2")
                                                             .arg(width)
                                                             .arg(language == Language::ar ? "ar" : "en"));
            QTest::keyClick(find<QWidget>(QStringLiteral("templatePicker")), Qt::Key_Escape);
            advance(400);
            ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("templatePicker")) == nullptr; }));
        }
}

}  // namespace
}  // namespace selvo::ui
