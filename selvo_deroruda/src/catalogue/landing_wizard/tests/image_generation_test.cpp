#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/image_landing_run.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/tests/image_path_fixture.h"
#include "testing/stand_in/stand_in_landing_images.h"
#include "testing/direction_marks.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include <thread>

namespace selvo::ui::landing_wizard::testing {
namespace {

using nlohmann::ordered_json;
using Step = ProductLandingPageWizardStepId;

const QString kChannel = QStringLiteral("users/u1/image_generations");

Json parsed(const char* text)
{
    return Json::parse(text);
}

AIModel model(const std::string& id)
{
    AIModel m;
    m.id = id;
    m.name = id;
    return m;
}

class ImageRunTest : public ImagePathFixture {
public:
    void SetUp() override
    {
        ImagePathFixture::SetUp();
        state().selectedProduct = product("p1", "https://cdn.example/a.jpg", {});
        state().curatedImages = {image("https://cdn.example/a.jpg", "Shoe"), image("https://cdn.example/b.jpg")};
        makeRun();
        wizard->step = Step::confirm;
        wizard->buildStep = buildGenerateStep;
    }

    void makeRun(bool tiers = true)
    {
        ImageModelSource source;
        source.imageModels = [this](const QObject*) { return imageModels; };
        source.textModels = [this](const QObject*) { return textModels; };
        source.profileFor = [tiers](const std::optional<QString>&, const QObject*) {
            ImageModelGenerationProfile profile;
            profile.supportsOutputSizeTiers = tiers;
            return profile;
        };
        run = std::make_unique<ImageLandingGeneration>(*wizard, std::move(source));
    }

    WizardState& state() { return wizard->state(); }
    static std::vector<selvo::testing::LoggedRequest> starts()
    {
        return server().requests("POST", "/actions/generateImageLandingPage");
    }
    static std::size_t polls(const std::string& id) { return server().requests("GET", "/image_generations/" + id).size(); }
    static bool hubSaw(const std::string& action)
    {
        for (const auto& call : server().hubCalls())
            if (call.action == action && call.channel == kChannel.toStdString())
                return true;
        return false;
    }
    // Starts a run and waits until it follows its record (subscribed, first poll sent).
    std::string startAndFollow()
    {
        run->goToGenerateStepAndStart();
        EXPECT_TRUE(waitFor([&] { return state().imageGenerationId.has_value() && hubSaw("subscribe"); }));
        const std::string id = state().imageGenerationId.value_or(QString()).toStdString();
        EXPECT_TRUE(waitFor([&] { return polls(id) == 1; }));
        return id;
    }
    [[nodiscard]] QString shownText() const
    {
        auto* label = find<QLabel>(QStringLiteral("generateStatusText"));
        return label ? label->text() : QString();
    }
    static void pause(int ms) { (void)waitFor([] { return false; }, ms); }

    std::vector<AIModel> imageModels{model("img-a"), model("img-b")};
    std::vector<AIModel> textModels{model("txt-a")};
};

TEST_F(ImageRunTest, RecordReadersAndRequestRules)
{
    struct Case {
        const char* record;
        std::optional<QString> url;
        QString error;
        RecordEnd end;
    } cases[] = {
        {R"({"status":"completed","generatedImageUrl":"https://x/a.png","generated_image_url":"https://x/b.png"})",
         QStringLiteral("https://x/a.png"), QStringLiteral("Generation failed"), RecordEnd::completed},
        {R"({"status":"published","generatedImageUrl":"","generated_image_url":"https://x/b.png"})",
         QStringLiteral("https://x/b.png"), QStringLiteral("Generation failed"), RecordEnd::completed},
        {R"({"status":"completed"})", std::nullopt, QStringLiteral("Generation failed"), RecordEnd::running},
        {R"({"status":"failed","error":"","configs":{"error":"Too dark"}})", std::nullopt, QStringLiteral("Too dark"),
         RecordEnd::failed},
        {R"({"status":"failed","error":"Quota","configs":{"error":"Too dark"}})", std::nullopt, QStringLiteral("Quota"),
         RecordEnd::failed},
        {R"({"status":"failed","configs":"broken"})", std::nullopt, QStringLiteral("Generation failed"), RecordEnd::failed},
        {R"({"status":"processing","generatedImageUrl":"https://x/a.png"})", QStringLiteral("https://x/a.png"),
         QStringLiteral("Generation failed"), RecordEnd::running},
    };
    for (const Case& c : cases) {
        const Json record = parsed(c.record);
        EXPECT_EQ(generatedImageUrlFromJson(record), c.url) << c.record;
        EXPECT_EQ(imageGenerationErrorFromJson(record, QStringLiteral("Generation failed")), c.error) << c.record;
        EXPECT_EQ(recordEndOf(record), c.end) << c.record;
    }
    EXPECT_TRUE(isRecordOfRun(parsed(R"({"id":"ilp1","tags":["x","image_landing_page"]})"), QStringLiteral("ilp1")));
    EXPECT_TRUE(isRecordOfRun(parsed(R"({"id":42,"tags":["image_landing_page"]})"), QStringLiteral("42")));
    EXPECT_FALSE(isRecordOfRun(parsed(R"({"id":"ilp1","tags":[]})"), QStringLiteral("ilp1")));
    EXPECT_FALSE(isRecordOfRun(parsed(R"({"id":"ilp1","tags":"image_landing_page"})"), QStringLiteral("ilp1")));
    EXPECT_FALSE(isRecordOfRun(parsed(R"({"id":"ilp2","tags":["image_landing_page"]})"), QStringLiteral("ilp1")));

    EXPECT_EQ(imageLandingText(QStringLiteral("  Bold  "), QStringLiteral(" Page ")), QStringLiteral("Bold"));
    EXPECT_EQ(imageLandingText(QStringLiteral("   "), QStringLiteral(" Page ")), QStringLiteral("Page"));

    Attachment store;
    store.kind = AttachmentKind::store;
    store.value = "s9";
    Attachment url;
    url.kind = AttachmentKind::url;
    url.value = "https://shop.example";
    const auto attachments = imageLandingAttachments(product("p1", {}, {}), QStringLiteral("My store"),
                                                     {image("A"), image("B")},
                                                     {image("B"), store, url, image("C")});
    std::vector<std::string> shown;
    for (const auto& a : attachments)
        shown.push_back(std::string(a.typeId()) + ":" + a.value + ":" + a.label.value_or(""));
    EXPECT_EQ(shown, (std::vector<std::string>{"store:s1:My store", "product:p1:Shoe", "image:A:", "image:B:",
                                               "url:https://shop.example:", "image:C:"}));
}

TEST_F(ImageRunTest, TheRequestCarriesTheWizardsChoices)
{
    state().name = QStringLiteral("  Shoe Landing Page ");
    state().imageModelId = QStringLiteral("img-b");
    state().selectedTemplateIndex = 0;
    Attachment extra;
    extra.kind = AttachmentKind::url;
    extra.value = "https://shop.example";
    state().composerAttachments = {image("https://cdn.example/b.jpg"), extra};
    run->applyModelParams(QStringLiteral("img-b"));
    ASSERT_TRUE(state().imageConfigController);
    EXPECT_EQ(state().imageConfigController->parent(), wizard->widget());
    // img-b has no catalogue row: its generic options are auto, opaque and transparent.
    state().imageConfigController->setBackground(QStringLiteral("transparent"));

    run->goToGenerateStepAndStart();
    EXPECT_EQ(wizard->step, Step::generate);
    EXPECT_EQ(state().generationState, GenerationState::generating);
    ASSERT_TRUE(waitFor([] { return !starts().empty(); }));
    const ordered_json body = starts()[0].json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"text", "attachments", "templateData", "aspectRatio", "imageModel",
                                              "textModel", "mediaResolution", "imageSize", "background",
                                              "loadProductImage", "sectionsCount"}));
    EXPECT_EQ(body["text"], "Shoe Landing Page");
    EXPECT_EQ(body["attachments"], ordered_json::parse(R"([
        {"type":"store","value":"s1","label":"s1"},
        {"type":"product","value":"p1","label":"Shoe"},
        {"type":"image","value":"https://cdn.example/a.jpg","label":"Shoe"},
        {"type":"image","value":"https://cdn.example/b.jpg"},
        {"type":"url","value":"https://shop.example"}])"));
    EXPECT_EQ(Json(body["templateData"]), landingPageImageTemplates()[0].toJson());
    EXPECT_EQ(body["aspectRatio"], "9:16");  // the generic ratio list has no 9:32
    EXPECT_EQ(body["imageModel"], "img-b");
    EXPECT_EQ(body["textModel"], "txt-a");
    EXPECT_EQ(body["mediaResolution"], "MEDIA_RESOLUTION_HIGH");
    EXPECT_EQ(body["imageSize"], "2K");
    EXPECT_EQ(body["background"], "transparent");
    EXPECT_EQ(body["loadProductImage"], false);
    EXPECT_EQ(body["sectionsCount"], 5);
    EXPECT_EQ(state().imageModelId, std::optional<QString>(QStringLiteral("img-b")));  // kept as chosen
}

TEST_F(ImageRunTest, AModelWithoutSizeTiersAndNoTemplateLeaveTheirKeysOut)
{
    run.reset();
    makeRun(false);
    state().imageModelId = QStringLiteral("unknown");  // falls back to the first model
    state().selectedTemplateIndex = 16;
    state().composerDocument->setPlainText(QStringLiteral("  Summer drop "));
    run->applyModelParams(QStringLiteral("img-a"));
    EXPECT_EQ(state().outputSize, ImageOutputSize::k1);
    EXPECT_EQ(state().resolution, ImageResolution::low);
    EXPECT_EQ(state().imageConfigController->imageSize(), QStringLiteral("1K"));
    EXPECT_EQ(state().imageConfigController->resolution(), QStringLiteral("MEDIA_RESOLUTION_LOW"));
    run->goToGenerateStepAndStart();
    ASSERT_TRUE(waitFor([] { return !starts().empty(); }));
    const ordered_json body = starts()[0].json();
    EXPECT_EQ(body["text"], "Summer drop");
    EXPECT_FALSE(body.contains("imageSize"));
    EXPECT_FALSE(body.contains("templateData"));
    EXPECT_FALSE(body.contains("background"));
    EXPECT_EQ(body["imageModel"], "img-a");
    EXPECT_EQ(body["mediaResolution"], "MEDIA_RESOLUTION_LOW");
}

TEST_F(ImageRunTest, StartFailuresShowTheirText)
{
    struct Case {
        const char* name;
        std::function<void(ImageRunTest&)> prepare;
        QString error;
        bool sends;
    } cases[] = {
        {"no product", [](ImageRunTest& t) { t.state().selectedProduct.reset(); }, QStringLiteral("Please select a product"), false},
        {"no text", [](ImageRunTest& t) { t.state().name = QStringLiteral("   "); }, QStringLiteral("Please enter a name"), false},
        {"no text models", [](ImageRunTest& t) { t.textModels.clear(); },
         QStringLiteral("No AI models are available for this workflow. Update platform AI models in admin settings."), false},
        {"refused", [](ImageRunTest&) {
             server().script("POST", "/actions/generateImageLandingPage",
                             {.status = 200, .body = R"({"success":false,"error":"Not enough balance"})"}, 1);
         }, QStringLiteral("Not enough balance"), true},
        {"no id", [](ImageRunTest&) {
             server().script("POST", "/actions/generateImageLandingPage", {.status = 200, .body = R"({"success":true})"}, 1);
         }, QStringLiteral("Failed to start landing page generation"), true},
        // The SDK's English for a refused request is not shown as the server's words.
        {"server failed", [](ImageRunTest&) {
             server().script("POST", "/actions/generateImageLandingPage", {.status = 500, .body = R"({"message":"boom"})"}, 1);
         }, QStringLiteral("Failed to start landing page generation"), true},
    };
    for (const Case& c : cases) {
        server().clearLog();
        state() = WizardState{};
        state().composerDocument = wizard->widget()->findChild<QTextDocument*>();
        state().composerDocument->clear();
        state().name = QStringLiteral("Shoe Landing Page");
        state().selectedProduct = product("p1", {}, {});
        textModels = {model("txt-a")};
        c.prepare(*this);
        run->start();
        ASSERT_TRUE(waitFor([&] { return state().generationState == GenerationState::failed; })) << c.name;
        EXPECT_EQ(state().generationError, std::optional<QString>(c.error)) << c.name;
        EXPECT_EQ(starts().size(), c.sends ? 1u : 0u) << c.name;
        wizard->show(buildGenerateStep(*wizard, wizard->widget()));
        EXPECT_EQ(shownText(), c.error) << c.name;
    }
    state().generationError.reset();
    wizard->show(buildGenerateStep(*wizard, wizard->widget()));
    EXPECT_EQ(shownText(), QStringLiteral("Unknown error"));
}

TEST_F(ImageRunTest, ClicksWhileTheStartIsOnItsWaySendNothing)
{
    server().route("POST", "/actions/generateImageLandingPage", [](const selvo::testing::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::optional<selvo::testing::Answer>();
    });
    run->goToGenerateStepAndStart();
    run->goToGenerateStepAndStart();
    run->start();
    ASSERT_TRUE(waitFor([&] { return state().imageGenerationId.has_value(); }));
    pause(200);
    EXPECT_EQ(starts().size(), 1u);
}

TEST_F(ImageRunTest, TheChannelEndsTheRunOnceAndThenLeaves)
{
    const std::string id = startAndFollow();
    EXPECT_EQ(state().generationState, GenerationState::generating);
    advance(20000);
    ASSERT_TRUE(waitFor([&] { return polls(id) == 2; }));

    // Records of other runs or without the tag change nothing.
    server().broadcast(kChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"id", id}, {"status", "completed"}, {"generatedImageUrl", "https://x/a.png"}}}});
    server().broadcast(kChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"id", "other"}, {"tags", {"image_landing_page"}}, {"status", "failed"}}}});
    server().broadcast(kChannel.toStdString(), "not an object");
    // Completed without a picture keeps it going.
    server().broadcast(kChannel.toStdString(),
                       {{"event", "updated"}, {"data", {{"id", id}, {"tags", {"image_landing_page"}}, {"status", "completed"}}}});
    pause(300);
    EXPECT_EQ(state().generationState, GenerationState::generating);

    selvo::testing::advanceLandingImageRuns(server(), selvo::testing::kLandingImageRunTime);
    ASSERT_TRUE(waitFor([&] { return state().generationState == GenerationState::completed; }));
    EXPECT_EQ(state().generatedImageUrl,
              std::optional<QString>(QString::fromStdString(server().origin() + "/__ai/landing/" + id + ".png")));
    EXPECT_TRUE(waitFor([] { return hubSaw("unsubscribe"); }));
    advance(60000);
    pause(100);
    EXPECT_EQ(polls(id), 2u);
    EXPECT_NE(find<QWidget>(QStringLiteral("generatedLandingImage")), nullptr);
}

TEST_F(ImageRunTest, ThePollEndsARunTheChannelMissed)
{
    const std::string id = startAndFollow();
    // The record's failure reaches the poll only (scripted, no hub message).
    server().script("GET", "/image_generations/" + id,
                    {.status = 200, .body = R"({"id":")" + id + R"(","status":"completed"})"}, 1);
    advance(20000);
    ASSERT_TRUE(waitFor([&] { return polls(id) == 2; }));
    pause(100);
    EXPECT_EQ(state().generationState, GenerationState::generating);
    server().script("GET", "/image_generations/" + id,
                    {.status = 200, .body = R"({"id":")" + id + R"(","status":"failed","configs":{"error":"Too dark"}})"}, 1);
    advance(20000);
    ASSERT_TRUE(waitFor([&] { return state().generationState == GenerationState::failed; }));
    EXPECT_EQ(state().generationError, std::optional<QString>(QStringLiteral("Too dark")));
    EXPECT_TRUE(waitFor([] { return hubSaw("unsubscribe"); }));
    // The walk's own failure arriving later over the channel is not heard.
    server().clearLog();
    selvo::testing::advanceLandingImageRuns(server(), selvo::testing::kLandingImageRunTime);
    advance(40000);
    pause(200);
    EXPECT_EQ(polls(id), 0u);
    EXPECT_EQ(state().generationError, std::optional<QString>(QStringLiteral("Too dark")));
}

TEST_F(ImageRunTest, AFailedWalkShowsTheRecordsErrorAndRetryFollowsTheNewRun)
{
    state().composerDocument->setPlainText(QStringLiteral("please fail"));
    const std::string first = startAndFollow();
    selvo::testing::advanceLandingImageRuns(server(), selvo::testing::kLandingImageRunTime);
    ASSERT_TRUE(waitFor([&] { return state().generationState == GenerationState::failed; }));
    EXPECT_EQ(state().generationError, std::optional<QString>(QStringLiteral("The image model could not draw this page.")));
    EXPECT_EQ(shownText(), QStringLiteral("The image model could not draw this page."));

    // Retry as the frame does it.
    server().clearLog();
    state().composerDocument->setPlainText(QStringLiteral("bold colours"));
    state().generationState = GenerationState::idle;
    state().generationError.reset();
    run->start();
    ASSERT_TRUE(waitFor([&] { return state().imageGenerationId && state().imageGenerationId->toStdString() != first; }));
    const std::string second = state().imageGenerationId->toStdString();
    ASSERT_TRUE(waitFor([&] { return polls(second) == 1; }));
    EXPECT_EQ(polls(first), 0u);
}

TEST_F(ImageRunTest, ARunThatNeverEndsTimesOutAndLeavesItsChannel)
{
    const std::string id = startAndFollow();
    advance(9 * 60 * 1000);
    EXPECT_EQ(state().generationState, GenerationState::generating);
    advance(60 * 1000);
    ASSERT_EQ(state().generationState, GenerationState::failed);
    EXPECT_EQ(state().generationError,
              std::optional<QString>(QStringLiteral("The image took too long to generate. Please try again.")));
    EXPECT_TRUE(waitFor([] { return hubSaw("unsubscribe"); }));
    pause(300);  // polls sent before the time-out may still be arriving
    const std::size_t sent = polls(id);
    advance(60000);
    pause(100);
    EXPECT_EQ(polls(id), sent);
}

TEST_F(ImageRunTest, ClosingTheWizardStopsThePollAndLeavesTheChannel)
{
    const std::string id = startAndFollow();
    run.reset();
    delete wizard->widget();
    EXPECT_TRUE(waitFor([] { return hubSaw("unsubscribe"); }));
    selvo::testing::advanceLandingImageRuns(server(), selvo::testing::kLandingImageRunTime);
    advance(60000);
    pause(200);
    EXPECT_EQ(polls(id), 1u);
    EXPECT_EQ(state().generationState, GenerationState::generating);
}

TEST_F(ImageRunTest, TheFinishedImageLoadsOnlyOverHttpsOrLoopback)
{
    state().generationState = GenerationState::completed;
    struct Case {
        QString url;
        bool fetched;
    } cases[] = {{QStringLiteral("https://cdn.example/page.png"), true},
                 {QStringLiteral("http://127.0.0.1:3333/__ai/landing/ilp1.png"), true},
                 {QStringLiteral("http://cdn.example/page.png"), false},
                 {QStringLiteral("file:///etc/passwd"), false}};
    for (const Case& c : cases) {
        fakeImages()->fetched.clear();
        state().generatedImageUrl = c.url;
        wizard->show(buildGenerateStep(*wizard, wizard->widget()));
        settle();
        EXPECT_NE(find<QWidget>(QStringLiteral("generatedLandingImage")), nullptr);
        EXPECT_EQ(fakeImages()->fetched.contains(c.url), c.fetched) << c.url.toStdString();
    }
    // Completed without an image: a spinner only.
    state().generatedImageUrl.reset();
    wizard->show(buildGenerateStep(*wizard, wizard->widget()));
    EXPECT_NE(find<QWidget>(QStringLiteral("generateWaiting")), nullptr);
}

TEST_F(ImageRunTest, ConfirmSummarisesTheChoices)
{
    state().curatedImages.push_back(image("pending://1_0"));
    state().selectedTemplateIndex = 16;
    showStep(Step::confirm, buildConfirmStep);
    auto chip = [this](const char* name) {
        auto* w = find<QWidget>(QString::fromLatin1(name));
        return w ? w->accessibleName() : QString();
    };
    EXPECT_EQ(chip("imagesChip"), QStringLiteral("3 images"));
    const QString size = lengthBucketTitleForRatio(ImageAspectRatio::portrait9x32, wizard->widget());
    EXPECT_EQ(chip("sizeChip"), (size.isEmpty() ? QStringLiteral("9:32") : size) + QStringLiteral(" · 9:32"));
    EXPECT_EQ(chip("sectionsChip"), QStringLiteral("5 sections"));
    EXPECT_NE(find<QWidget>(QStringLiteral("pendingThumbnailSpinner")), nullptr);
    auto* button = find<QPushButton>(QStringLiteral("confirmTemplateButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(selvo::testing::withoutDirectionMarks(button->text()), QStringLiteral("Choose a Template"));

    // The settings button opens the run's panel.
    click(find<QPushButton>(QStringLiteral("confirmSettingsButton")));
    advance(400);
    EXPECT_NE(find<QWidget>(QStringLiteral("imageGenerationOptionsPanel")), nullptr);
}

// What the settings panel chooses is what the next run sends; the panel,
// built again after each choice, shows it.
TEST_F(ImageRunTest, ThePanelsChoicesReachTheRequest)
{
    state().name = QStringLiteral("Shoe");
    showStep(Step::confirm, buildConfirmStep);
    click(find<QPushButton>(QStringLiteral("confirmSettingsButton")));
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("imageGenerationOptionsPanel")), nullptr);
    // Chooses the item holding `value` in the panel's box `name`, as the list does.
    const auto choose = [&](const char* name, const QString& value) {
        auto* box = find<QComboBox>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << name << " " << value.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        advance(100);
        settle();
        auto* shown = find<QComboBox>(QString::fromLatin1(name));
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(shown->currentData().toString(), value) << name;
    };
    choose("imageSizeBox", QStringLiteral("4K"));
    choose("resolutionBox", QStringLiteral("MEDIA_RESOLUTION_LOW"));

    run->goToGenerateStepAndStart();
    ASSERT_TRUE(waitFor([] { return !starts().empty(); }));
    const ordered_json body = starts()[0].json();
    EXPECT_EQ(body["imageSize"], "4K");
    EXPECT_EQ(body["mediaResolution"], "MEDIA_RESOLUTION_LOW");
}

TEST_F(ImageRunTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        run.reset();
        openWizard(900, 900, language);
        makeRun();
        const QString code = codeOf(language);
        state().selectedProduct = product("p1", "https://cdn.example/shoe-1.png", {});
        for (int i = 0; i < 3; ++i) {
            const QString url = QStringLiteral("https://cdn.example/shoe-%1.png").arg(i + 1);
            fakeImages()->insertImage(url, seedPicture("u/products/product-" + std::to_string(i + 1) + ".png"));
            state().curatedImages.push_back(image(url.toStdString()));
        }
        showStep(Step::confirm, buildConfirmStep);
        shot(QStringLiteral("landing_image_confirm_") + code);
        click(find<QPushButton>(QStringLiteral("confirmSettingsButton")));
        advance(400);
        shot(QStringLiteral("landing_image_settings_") + code);
        if (Route* panel = topRoute())
            panel->dismiss();
        advance(400);

        wizard->buildStep = buildGenerateStep;
        state().generationState = GenerationState::generating;
        showStep(Step::generate, buildGenerateStep);
        advance(300);
        shot(QStringLiteral("landing_image_generate_running_") + code);
        state().generationState = GenerationState::failed;
        state().generationError = QStringLiteral("The image model could not draw this page.");
        wizard->rebuild(true);
        shot(QStringLiteral("landing_image_generate_failed_") + code);
        const QString result = QStringLiteral("https://cdn.example/page.png");
        fakeImages()->insertImage(result, mockLandingImage());
        state().generationState = GenerationState::completed;
        state().generatedImageUrl = result;
        wizard->rebuild(true);
        shot(QStringLiteral("landing_image_generate_finished_") + code);
    }
}

}  // namespace
}  // namespace selvo::ui::landing_wizard::testing
