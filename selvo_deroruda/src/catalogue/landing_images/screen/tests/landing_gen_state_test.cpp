#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/tests/landing_gen_fixture.h"

#include "selvo/realtime/realtime.h"
#include "selvo/realtime/subscription.h"
#include "selvo/selvo.h"
#include "testing/lost_answer.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <map>

namespace selvo::ui::landing_images::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

class LandingGenStateTest : public LandingGenFixture {};

TEST_F(LandingGenStateTest, StartSendsItsKeysInOrder)
{
    makeState();
    state->chooseFirstModels();
    state->brief()->setPlainText(QStringLiteral("  Handmade candles  "));
    state->setAttachments({attachmentOf(AttachmentKind::store, "s1", "Selvo"),
                           attachmentOf(AttachmentKind::url, "https://x.example"),
                           attachmentOf(AttachmentKind::image, "pending://1_2")});

    ordered_json body = generateAndWait();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"text", "attachments", "aspectRatio", "imageModel", "textModel",
                                                      "mediaResolution", "imageSize"}));
    EXPECT_EQ(body["text"], "Handmade candles");
    EXPECT_EQ(body["attachments"], ordered_json::parse(R"([{"type": "store", "value": "s1", "label": "Selvo"}])"));
    EXPECT_EQ(body["aspectRatio"], "9:32");
    EXPECT_EQ(body["imageModel"], "gemini-3-pro-image-preview");
    EXPECT_EQ(body["textModel"], "gemini-3-flash-preview");
    EXPECT_EQ(body["mediaResolution"], "MEDIA_RESOLUTION_HIGH");
    EXPECT_EQ(body["imageSize"], "2K");

    // A chosen template goes whole right after the attachments.
    const QString eid = QStringLiteral("Eid Light (Joy & Celebration)");
    ASSERT_NE(landingPageImageTemplateNamed(eid), nullptr);
    state->setSelectedTemplateName(eid);
    state->brief()->setPlainText(QStringLiteral("Eid candles"));
    body = generateAndWait();
    EXPECT_EQ(keysOf(body)[2], "templateData");
    EXPECT_EQ(body["templateData"], landingPageImageTemplates().at(13).toJson().value());
    EXPECT_EQ(landingPageImageTemplates().at(13).name, eid);
}

TEST_F(LandingGenStateTest, AModelKeepsOnlyWhatItOffers)
{
    makeState();
    state->chooseFirstModels();
    ASSERT_EQ(state->imageSize(), ImageOutputSize::k2);
    state->brief()->setPlainText(QStringLiteral("Shoes"));

    // 2K held, the row offers 1K and 4K: the form and the request say 1K.
    state->setSelectedImageModel(QStringLiteral("gemini-2.5-flash-image-1k4k"));
    EXPECT_EQ(state->imageSize(), ImageOutputSize::k1);
    EXPECT_EQ(state->imageModelConfig()->imageSize(), QStringLiteral("1K"));
    EXPECT_EQ(generateAndWait()["imageSize"], "1K");

    // 9:32 held, the row's own ratios are 4:3, 9:16 and 1:8.
    ASSERT_EQ(state->aspectRatio(), ImageAspectRatio::portrait9x32);
    state->setSelectedImageModel(QStringLiteral("tall-pages"));
    state->brief()->setPlainText(QStringLiteral("Shoes"));
    const ordered_json body = generateAndWait();
    EXPECT_EQ(body["aspectRatio"], "1:8");
    EXPECT_EQ(body["imageModel"], "tall-pages");

    // A chosen id that is no longer offered falls back to the first model.
    state->setSelectedImageModel(QStringLiteral("gone-model"));
    state->brief()->setPlainText(QStringLiteral("Shoes"));
    EXPECT_EQ(generateAndWait()["imageModel"], "gemini-3-pro-image-preview");
}

TEST_F(LandingGenStateTest, StartAnswers)
{
    makeState();
    state->chooseFirstModels();

    server().script("POST", "/actions/generateImageLandingPage",
                    Answer::json(200, {{"success", true}, {"id", "g7"}, {"metadata", {{"quotedUserCostDzd", 7}}}}), 1);
    state->brief()->setPlainText(QStringLiteral("Candles"));
    const std::size_t pagesBefore = historyPages().size();
    generateAndWait();
    EXPECT_EQ(lastSnack(), QStringLiteral("✅ Started. Estimated charge: 7.000 DA (debited when the image is ready)."));
    EXPECT_TRUE(state->brief()->isEmpty());
    EXPECT_TRUE(state->tasks().empty());
    EXPECT_FALSE(state->isGenerating());
    ASSERT_TRUE(waitFor([&] { return historyPages().size() == pagesBefore + 1; }));
    EXPECT_EQ(historyPages().back().queryValues("page"), std::vector<std::string>{"1"});
    EXPECT_EQ(historyPages().back().queryValues("tags"), std::vector<std::string>{"image_landing_page"});

    // Refused without a reason: the card and the snack bar have their own texts.
    server().script("POST", "/actions/generateImageLandingPage", Answer::json(200, {{"success", false}}), 1);
    state->brief()->setPlainText(QStringLiteral("Candles"));
    generateAndWait();
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].status, LandingRunStatus::failed);
    EXPECT_EQ(state->tasks()[0].errorMessage, QStringLiteral("Failed to start generation"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to start landing page generation"));
    EXPECT_EQ(state->brief()->toPlainText(), QStringLiteral("Candles"));
    state->removeTask(state->tasks()[0].id);
    EXPECT_TRUE(state->tasks().empty());

    // A reason given by the server shows on the card and in the snack bar.
    state->brief()->setPlainText(QStringLiteral("please refuse"));
    generateAndWait();
    EXPECT_EQ(state->tasks().back().errorMessage, QStringLiteral("This brief cannot become a landing page."));
    EXPECT_EQ(lastSnack(), QStringLiteral("This brief cannot become a landing page."));

    // Without a quote the started message is the plain one.
    state->setSelectedImageModel(QStringLiteral("tall-pages"));
    server().script("POST", "/actions/generateImageLandingPage", Answer::json(200, {{"success", true}, {"id", "g8"}}), 1);
    state->brief()->setPlainText(QStringLiteral("Candles"));
    generateAndWait();
    EXPECT_EQ(lastSnack(), QStringLiteral("✅ Landing page generation started. It will continue in the background."));
}

// A start whose answer was lost may have begun the run and spent its credits:
// the next start of that brief takes the run instead of starting a second; one
// lost on its way goes again, and while the runs cannot be read the next start
// looks there first.
TEST_F(LandingGenStateTest, AStartWhoseAnswerWasLostIsNotRunTwice)
{
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        server().clearLog();
        const LandingImageCallsRef inner = sdkLandingImageCalls();
        auto calls = std::make_shared<LandingImageCalls>(*inner);
        auto unreadable = std::make_shared<int>(0);
        calls->listGenerations = selvo::testing::unreadableWhile(unreadable, inner->listGenerations);
        auto tries = std::make_shared<int>(0);
        calls->generateLandingPage = selvo::testing::firstResultLost<ImageLandingPageResult>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), inner->generateLandingPage);
        makeState({}, calls);
        state->chooseFirstModels();
        const std::string brief = std::string("Candles, ") + c.name;
        const auto made = [&] {
            std::vector<std::string> ids;
            for (const ordered_json& record : server().items("image_generations"))
                if (record.value("prompt", "") == brief)
                    ids.push_back(record.value("id", ""));
            return ids;
        };
        for (int press = 0; !lastSnack().startsWith(QStringLiteral("✅")); ++press) {
            ASSERT_LE(press, c.unreadable + 1);
            state->brief()->setPlainText(QString::fromStdString(brief));
            auto running = state->generate();
            ASSERT_TRUE(waitFor([&] { return running.isReady(); }));
        }
        EXPECT_EQ(made().size(), 1u);
        EXPECT_EQ(starts().size(), 1u) << "one run started";
        EXPECT_EQ(*tries, c.writes());
        snacks.clear();
    }
}

TEST_F(LandingGenStateTest, ChecksBeforeSending)
{
    makeState();
    state->chooseFirstModels();
    state->brief()->setPlainText(QStringLiteral("   "));
    auto refused = state->generate();
    EXPECT_TRUE(refused.isReady());
    EXPECT_EQ(lastSnack(), QStringLiteral("Please enter product/brand/store information"));
    EXPECT_TRUE(state->tasks().empty());

    // Only attachments the request leaves out: the SDK refuses, the run fails in the screen's words, not the SDK's.
    state->setAttachments({attachmentOf(AttachmentKind::url, "https://x.example")});
    auto empty = state->generate();
    ASSERT_TRUE(waitFor([&] { return empty.isReady(); }));
    EXPECT_TRUE(starts().empty());
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].errorMessage, QStringLiteral("Failed to start generation"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to start landing page generation"));

    // No models: nothing is sent.
    selvo::ui::testing::publishModelsCatalogue(*scope, R"({"providers": [], "data": []})");
    scope->holder<ConfigProvider>()->publish(std::make_shared<const AppConfig>(AppConfig::parse(
        R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": []})")));
    state->brief()->setPlainText(QStringLiteral("Candles"));
    auto none = state->generate();
    EXPECT_TRUE(none.isReady());
    EXPECT_EQ(lastSnack(), QStringLiteral(
                               "No AI models are available for this workflow. Update platform AI models in admin settings."));
    EXPECT_TRUE(starts().empty());
}

TEST_F(LandingGenStateTest, OneStartAtATimeAndItsClock)
{
    makeState();
    state->chooseFirstModels();
    state->brief()->setPlainText(QStringLiteral("slow candles"));
    auto first = state->generate();
    EXPECT_TRUE(state->isGenerating());
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].status, LandingRunStatus::sending);
    EXPECT_EQ(state->tasks()[0].prompt, QStringLiteral("slow candles"));

    // A press while the start is on its way sends nothing.
    auto second = state->generate();
    EXPECT_TRUE(second.isReady());
    advance(65000);
    EXPECT_EQ(state->elapsed(), std::chrono::seconds(65));
    ASSERT_TRUE(waitFor([&] { return first.isReady(); }));
    EXPECT_EQ(starts().size(), 1u);
    EXPECT_TRUE(state->tasks().empty());
    EXPECT_EQ(state->elapsed(), std::chrono::milliseconds(0));
}

TEST_F(LandingGenStateTest, ABriefTypedWhileTheStartIsOnItsWayIsKept)
{
    makeState();
    state->chooseFirstModels();
    state->brief()->setPlainText(QStringLiteral("slow candles"));
    auto run = state->generate();
    state->brief()->setPlainText(QStringLiteral("Eid soaps"));
    ASSERT_TRUE(waitFor([&] { return run.isReady(); }));
    EXPECT_EQ(starts().size(), 1u);
    EXPECT_FALSE(state->isGenerating());
    EXPECT_EQ(state->brief()->toPlainText(), QStringLiteral("Eid soaps"));
}

TEST_F(LandingGenStateTest, AStartUnansweredForTenMinutesFails)
{
    makeState();
    state->chooseFirstModels();
    state->brief()->setPlainText(QStringLiteral("slow candles"));
    auto run = state->generate();
    ASSERT_TRUE(waitFor([&] { return starts().size() == 1; }));
    advance(int(std::chrono::milliseconds(LandingGenState::kStartTimeout).count()));
    ASSERT_EQ(state->tasks().size(), 1u);
    EXPECT_EQ(state->tasks()[0].status, LandingRunStatus::failed);
    EXPECT_EQ(state->tasks()[0].errorMessage, QStringLiteral("The server did not answer in time. Please try again."));
    EXPECT_FALSE(state->isGenerating());
    EXPECT_EQ(state->elapsed(), std::chrono::milliseconds(0));

    // The late success changes nothing: the failed card stays, the brief too.
    ASSERT_TRUE(waitFor([&] { return run.isReady(); }));
    EXPECT_EQ(state->tasks()[0].status, LandingRunStatus::failed);
    EXPECT_EQ(state->brief()->toPlainText(), QStringLiteral("slow candles"));
}

TEST_F(LandingGenStateTest, RealtimeRefreshesOnlyForLandingRecordsAndEndsWithTheScreen)
{
    makeState();
    ASSERT_TRUE(waitFor([&] { return state->followsRealtime(); }));
    ASSERT_TRUE(hubCarriesUserChannel());
    const std::size_t before = historyPages().size();
    server().broadcast(kUserChannel.toStdString(),
                       {{"event", "created"}, {"data", {{"id", "lg1"}, {"tags", {"logo"}}}}});
    server().broadcast(kUserChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"tags", {"image_landing_page"}}}}});
    server().broadcast(kUserChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"id", "ilp1"}, {"tags", {"image_landing_page"}}}}});
    ASSERT_TRUE(waitFor([&] { return historyPages().size() == before + 1; }));
    EXPECT_EQ(historyPages().back().queryValues("page"), std::vector<std::string>{"1"});

    // Closed: the channel stays subscribed and no longer reaches the screen.
    state.reset();
    settle();
    const std::shared_ptr<Subscription> channel = sv.realtime->find(kUserChannel);
    ASSERT_NE(channel, nullptr);
    // Only this channel: the sign-out of the test before may leave the user's own channel meanwhile.
    for (const auto& call : server().hubCalls())
        if (call.channel == kUserChannel.toStdString()) {
            EXPECT_NE(call.action, "unsubscribe") << call.channel;
        }
    int seen = 0;
    const auto remove = channel->onMessage([&seen](const Json&) { ++seen; });
    server().broadcast(kUserChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"id", "ilp2"}, {"tags", {"image_landing_page"}}}}});
    ASSERT_TRUE(waitFor([&] { return seen == 1; }));
    settle();
    EXPECT_EQ(historyPages().size(), before + 1);
    remove();
}

TEST_F(LandingGenStateTest, EachUploadFillsOnlyItsOwnChips)
{
    makeState();
    const std::string pastedPath = "ai/refs/pasted_upload.png";
    server().script("POST", "/services/files",
                    [&] {
                        Answer a = Answer::json(200, {{"name", pastedPath}, {"path", pastedPath}, {"type", "file"}});
                        a.delay = std::chrono::milliseconds(800);
                        return a;
                    }(),
                    1);
    auto paste = state->uploadPastedImage(pngBytes());
    ASSERT_EQ(state->attachments().size(), 1u);
    EXPECT_TRUE(isPendingRef(QString::fromStdString(state->attachments()[0].value)));
    EXPECT_EQ(referenceImageCountForEstimate(state->attachments()), 0);

    // A drop's URLs arrive while the paste still uploads.
    state->addPendingReferencePlaceholders(2);
    ASSERT_EQ(state->attachments().size(), 3u);
    auto labelled = state->attachments();
    labelled[2].label = "Back";
    state->setAttachments(labelled);
    state->addDroppedReferenceUrls({QStringLiteral("https://cdn.example/d1.png"), QStringLiteral("https://cdn.example/d2.png")});
    EXPECT_TRUE(isPendingRef(QString::fromStdString(state->attachments()[0].value)));
    EXPECT_EQ(state->attachments()[1].value, "https://cdn.example/d1.png");
    EXPECT_EQ(state->attachments()[2].value, "https://cdn.example/d2.png");
    EXPECT_EQ(state->attachments()[2].label, "Back");

    ASSERT_TRUE(waitFor([&] { return paste.isReady(); }));
    ASSERT_EQ(state->attachments().size(), 3u);
    EXPECT_TRUE(QString::fromStdString(state->attachments()[0].value).endsWith(QString::fromStdString(pastedPath)));
    EXPECT_EQ(referenceImageCountForEstimate(state->attachments()), 3);

    const auto uploads = server().requests("POST", "/services/files");
    ASSERT_EQ(uploads.size(), 1u);
    std::map<std::string, selvo::testing::LoggedPart> parts;
    for (auto& part : selvo::testing::loggedParts(uploads[0].body))
        parts[part.name] = part;
    EXPECT_TRUE(QString::fromStdString(parts["file"].fileName).contains(QRegularExpression("^pasted_\\d+\\.png$")));
    EXPECT_EQ(parts["folder"].data, "/ai/refs");
    EXPECT_EQ(parts["width"].data, "1600");
    EXPECT_EQ(parts["quality"].data, "80");

    // A failed paste upload takes its chip away.
    server().script("POST", "/services/files", Answer::json(500, {{"message", "down"}}), 1);
    auto failed = state->uploadPastedImage(pngBytes());
    EXPECT_EQ(state->attachments().size(), 4u);
    ASSERT_TRUE(waitFor([&] { return failed.isReady(); }));
    EXPECT_EQ(state->attachments().size(), 3u);
}

TEST_F(LandingGenStateTest, OpeningWithInputs)
{
    LandingGenInputs inputs;
    inputs.initialText = QStringLiteral("Argan oil");
    inputs.initialStoreId = QStringLiteral("s1");
    inputs.initialStoreName = QStringLiteral("Selvo");
    makeState(inputs);
    EXPECT_EQ(state->brief()->toPlainText(), QStringLiteral("Argan oil"));
    ASSERT_EQ(state->attachments().size(), 1u);
    EXPECT_EQ(state->attachments()[0].kind, AttachmentKind::store);
    EXPECT_EQ(state->selectedTemplateName(), QStringLiteral("custom"));
    EXPECT_EQ(state->resolution(), ImageResolution::high);
}

}  // namespace
}  // namespace selvo::ui::landing_images::testing
