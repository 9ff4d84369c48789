#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/product_image_prompt_wizard.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/lost_answer.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_ai_images.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <set>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::LoggedRequest;
using testing::StoresFixture;
using testing::StoresTestEnv;

constexpr const char* kVaseTemplate = R"json({
  "id": "ipt4690", "name": "Marble", "prompt": "A {{item}} on marble",
  "tags": [], "attachments": [{"type": "image", "value": "https://cdn.example/style.png", "label": "Style"}],
  "previewImageUrl": "https://cdn.example/p.png",
  "propsSchema": {"item": {"name": "Item", "placeholder": "{{item}}"}, "mood": {"name": "Mood"}},
  "props": {"item": "vase", "mood": "  "},
  "createdAt": "2026-11-01T09:00:00.000Z", "updatedAt": "2026-11-01T09:00:00.000Z"})json";

std::string queryValue(const LoggedRequest& request, const std::string& key)
{
    const auto values = request.queryValues(key);
    return values.empty() ? std::string("<none>") : values.front();
}

class WizardViewTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void SetUp() override
    {
        StoresFixture::SetUp();
        setUpScope();
    }
    void setUpScope()
    {
        images = scope->addHolder<ImageCache>(new FakeImageCache);
        saver = scope->addHolder(new FileSaver(downloads.path()));
        sharing = scope->addHolder<SharePlugin>(new RecordingSharePlugin);
        snacks.clear();
        SnackBarQueue* queue = scope->snackBars();
        QObject::connect(queue, &SnackBarQueue::currentChanged, window.get(), [this, queue] {
            if (QWidget* bar = queue->current()) {
                QStringList parts;
                for (auto* label : bar->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        parts << label->text();
                snacks << parts.join(QStringLiteral(" | "));
            }
        });
    }

    // The wizard's panel over `host` for product p1 of store s1 (its main
    // image and `media`); `result` and `done` take its answer.
    static QCoro::Task<> runPanel(QWidget* host, QStringList media, std::optional<ProductImagePromptWizardResult>& result,
                                  bool& done)
    {
        auto pending = showProductImagePromptWizard(host, QStringLiteral("https://cdn.example/m.jpg"), media,
                                                    QStringLiteral("p1"), QStringLiteral("s1"), sdkImageWizardCalls(), 0);
        result = co_await pending;
        done = true;
    }

    ProductImagePromptWizardView* openWizard(ProductImagePromptWizardOptions options = {})
    {
        if (!options.calls)
            options.calls = sdkImageWizardCalls();
        if (options.productId.isEmpty())
            options.productId = QStringLiteral("p1");
        if (options.storeId.isEmpty())
            options.storeId = QStringLiteral("s1");
        if (!options.now)
            options.now = [] { return QDateTime(QDate(2025, 6, 9), QTime(16, 4)); };
        if (!options.epochMs)
            options.epochMs = [] { return qint64(1700000000000); };
        server().clearLog();
        wizard = show(new ProductImagePromptWizardView(std::move(options)));
        EXPECT_TRUE(waitFor([&] { return wizard->templates()->itemCount().has_value(); }));
        settle();
        return wizard;
    }
    // Opens on the vase template, chosen and on the customize step.
    void openOnVase(ProductImagePromptWizardOptions options = {})
    {
        if (!options.photoUrl)
            options.photoUrl = QStringLiteral("https://cdn.example/m.jpg");
        openWizard(std::move(options));
        wizard->selectTemplate(vase());
        wizard->handleNext();
        advance(400);
    }
    static ImagePromptTemplate vase()
    {
        simdjson::dom::parser parser;
        return ImagePromptTemplate::fromJson(parser.parse(std::string_view(kVaseTemplate)));
    }
    static std::vector<LoggedRequest> templateLists() { return server().requests("GET", "/image_prompt_templates"); }
    static std::vector<LoggedRequest> generations() { return server().requests("POST", "/image_generations/generate"); }
    void generate()
    {
        if (wizard->step() == ProductImagePromptStep::apply) {
            wizard->handleBack();
            advance(400);
        }
        wizard->handleNext();  // customize -> apply, the generation starts
        ASSERT_TRUE(waitFor([&] { return !wizard->isGenerating(); }));
        advance(400);
    }
    [[nodiscard]] QString shownError() const
    {
        auto* text = find<QLabel>(QStringLiteral("generationErrorText"));
        return text ? text->text() : QString();
    }
    static void scriptGenerate(const std::string& body, int status = 200)
    {
        server().script("POST", "/image_generations/generate", {.status = status, .body = body}, 1);
    }

    QStringList snacks;
    QTemporaryDir downloads;
    ImageCache* images = nullptr;
    FileSaver* saver = nullptr;
    SharePlugin* sharing = nullptr;
    ProductImagePromptWizardView* wizard = nullptr;
};

TEST_F(WizardViewTest, OpeningListsTemplatesAndPagesOnlyOnTheTemplateStep)
{
    resizeWindow(600, 500);
    ProductImagePromptWizardOptions options;
    options.photoUrl = QStringLiteral("m.jpg");
    options.media = {QStringLiteral("m.jpg"), QStringLiteral(""), QStringLiteral("g3.jpg")};
    openWizard(std::move(options));
    ASSERT_EQ(templateLists().size(), 1u);
    EXPECT_EQ(queryValue(templateLists()[0], "page"), "1");
    EXPECT_EQ(queryValue(templateLists()[0], "limit"), "20");
    EXPECT_EQ(wizard->templates()->itemCount(), 20u);

    // "Main image" (selected) and "Gallery image 3".
    ASSERT_EQ(wizard->sources().size(), 2u);
    EXPECT_EQ(wizard->sources()[0].label, "Main image");
    EXPECT_EQ(wizard->sources()[1].id, "media_2");
    EXPECT_EQ(wizard->sources()[1].label, "Gallery image 3");
    ASSERT_EQ(wizard->selectedSources().size(), 1u);
    EXPECT_EQ(wizard->selectedSources()[0].id, "main");
    auto* next = find<QPushButton>(QStringLiteral("wizardNext"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled());

    // Within 300 px of the end asks page 2 once.
    QScrollBar* bar = wizard->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(bar->maximum() - 400);
    settle();
    EXPECT_EQ(templateLists().size(), 1u);
    bar->setValue(bar->maximum() - 250);
    bar->setValue(bar->maximum() - 200);
    ASSERT_TRUE(waitFor([&] { return wizard->templates()->itemCount() == 26u; }));
    EXPECT_EQ(templateLists().size(), 2u);
    EXPECT_EQ(queryValue(templateLists()[1], "page"), "2");
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(templateLists().size(), 2u);  // all loaded

    click(find<QWidget>(QStringLiteral("template_ipt4601")));
    ASSERT_TRUE(wizard->selectedTemplate());
    EXPECT_EQ(wizard->selectedTemplate()->id, "ipt4601");
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("wizardNext"))->isEnabled());
}

// Tab walks the templates in order into their second page: the page Tab
// scrolls into asking for comes once the focus has moved, so the template it
// moved to, made anew with the page, keeps it. A language switch then keeps
// both pages and the focus, reading nothing again.
TEST_F(WizardViewTest, TabWalksTheTemplatesIntoTheirSecondPageAndASwitchKeepsThem)
{
    resizeWindow(460, 700);
    openWizard();
    ASSERT_EQ(wizard->templates()->itemCount(), 20u);
    QWidget* first = find<QWidget>(QStringLiteral("template_ipt4600"));
    ASSERT_NE(first, nullptr);
    window->activateWindow();
    first->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (int i = 0; i < 25; ++i) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, Qt::Key_Tab);
        // Each Tab settles, the page it asked for arrived.
        (void)waitFor([&] { return wizard->templates()->status() != ResourceStatus::loading; }, 5000);
        settle();
        QWidget* to = QApplication::focusWidget();
        walked << (to ? to->objectName() : QStringLiteral("nothing"));
    }
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QStringLiteral("template_ipt46%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());

    const std::size_t read = templateLists().size();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    EXPECT_EQ(templateLists().size(), read);
    EXPECT_EQ(wizard->templates()->itemCount(), 26u);
    const auto& french = RootScope::translationsOf(window.get());
    EXPECT_EQ(find<QLabel>(QStringLiteral("templateHeading"))->text(), french.imagePromptWizard().templateStep().chooseTemplate());
    EXPECT_EQ(find<QLabel>(QStringLiteral("templateIntro"))->text(),
              french.imagePromptWizard().templateStep().pickProfessionalStyleThenCustomizeIt());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus ? focus->objectName().toStdString() : "nothing", "template_ipt4625");
}

// Back from the next step shows the templates as they were left: the pages read, the chosen one
// among them, nothing read again (a first page read anew dropped the second, and its choice).
TEST_F(WizardViewTest, BackToTheTemplatesKeepsThePagesReadAndTheChoice)
{
    resizeWindow(600, 500);
    openWizard();
    QScrollBar* bar = wizard->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return wizard->templates()->itemCount() == 26u; }));
    settle();
    click(find<QWidget>(QStringLiteral("template_ipt4625")));
    ASSERT_TRUE(wizard->selectedTemplate());
    wizard->handleNext();
    advance(400);
    ASSERT_EQ(wizard->step(), ProductImagePromptStep::customize);
    const std::size_t read = templateLists().size();
    wizard->handleBack();
    advance(400);
    settle();
    ASSERT_EQ(wizard->step(), ProductImagePromptStep::templateStep);
    EXPECT_EQ(templateLists().size(), read);
    EXPECT_EQ(wizard->templates()->itemCount(), 26u);
    EXPECT_NE(find<QWidget>(QStringLiteral("template_ipt4625")), nullptr);
}

TEST_F(WizardViewTest, OtherStepsNeverAskForTemplates)
{
    server().clearLog();
    openOnVase();
    const std::size_t asked = templateLists().size();
    QScrollBar* bar = wizard->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(templateLists().size(), asked);
    EXPECT_EQ(wizard->step(), ProductImagePromptStep::customize);
}

TEST_F(WizardViewTest, TheFormCarriesTheChoicesAndADirectImageNeedsNoRead)
{
    ProductImagePromptWizardOptions options;
    options.photoUrl = QStringLiteral("https://cdn.example/m.jpg");
    options.media = {QStringLiteral("https://cdn.example/g1.jpg")};
    openOnVase(std::move(options));
    wizard->toggleSource(wizard->sources()[1]);  // the gallery image, now first
    wizard->setSourceLabel(QStringLiteral("main"), QStringLiteral(" Front "));
    wizard->setCustomPrompt(QStringLiteral("   "));
    EXPECT_EQ(wizard->renderPrompt(), "A vase on marble\n\nTemplate variables\n- Item: vase");
    scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
    generate();
    ASSERT_EQ(generations().size(), 1u);
    const std::string body = generations()[0].body;
    EXPECT_EQ(selvo::testing::loggedPartNames(body),
              (std::vector<std::string>{"storeId", "prompt", "aspectRatio", "imageSize", "resolution", "attachments"}));
    const auto value = [&](const std::string& name) { return selvo::testing::loggedPart(body, name).data; };
    EXPECT_EQ(value("storeId"), "s1");
    EXPECT_EQ(value("prompt"), "A vase on marble\n\nTemplate variables\n- Item: vase");
    EXPECT_EQ(value("aspectRatio"), "1:1");
    EXPECT_EQ(value("imageSize"), "2K");
    EXPECT_EQ(value("resolution"), "MEDIA_RESOLUTION_HIGH");
    EXPECT_EQ(ordered_json::parse(value("attachments")),
              ordered_json::parse(R"([{"type":"image","value":"https://cdn.example/g1.jpg","label":"Gallery image 1"},
                                      {"type":"image","value":"https://cdn.example/m.jpg","label":"Front"},
                                      {"type":"image","value":"https://cdn.example/style.png","label":"Style"}])"));
    EXPECT_EQ(wizard->generatedImageUrl(), "https://cdn.example/out.png");
    for (const auto& request : server().requests())
        EXPECT_FALSE(request.method == "GET" && request.path.find("/image_generations/") != std::string::npos)
            << request.path;
}

TEST_F(WizardViewTest, GenerationEndingsShowTheirTexts)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        int reads;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"pending for 30 reads",
         [] {
             scriptGenerate(R"({"id":"g1"})");
             server().script("GET", "/image_generations/g1", {.body = R"({"id":"g1","status":"pending"})"});
         },
         30, "Image generation is taking too long. Please try again."},
        {"failed with only configs.error",
         [] {
             scriptGenerate(R"({"id":"g2"})");
             server().script("GET", "/image_generations/g2",
                             {.body = R"({"id":"g2","status":"failed","configs":{"error":"Model overloaded"}})"});
         },
         1, "Model overloaded"},
        {"rejected with a message",
         [] { scriptGenerate(R"({"message":"Quota exceeded"})", 402); }, 0, "Quota exceeded"},
        {"no image and no id", [] { scriptGenerate(R"({"status":"queued"})"); }, 0,
         "The AI service returned an invalid response."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().resetToSeed(SELVO_SEED_DIR);
        StoresTestEnv::signInDemo();
        openOnVase();
        c.script();
        server().clearLog();
        wizard->handleNext();
        for (int i = 0; i < 40 && wizard->isGenerating(); ++i) {
            (void)waitFor([&] { return !wizard->isGenerating(); }, 200);
            advance(2000);
        }
        ASSERT_FALSE(wizard->isGenerating());
        settle();
        EXPECT_EQ(wizard->generationError(), c.expected);
        EXPECT_EQ(shownError(), c.expected);
        int reads = 0;
        for (const auto& request : server().requests())
            reads += request.method == "GET" && request.path.find("/image_generations/") != std::string::npos;
        EXPECT_EQ(reads, c.reads);
        EXPECT_FALSE(find<QPushButton>(QStringLiteral("wizardNext"))->isEnabled());
    }
    shot(QStringLiteral("ai_image_wizard_failed_en"));
}

// The wizard's own wording of a failure follows a language switch; the
// server's words stay as they came.
TEST_F(WizardViewTest, AGenerationFailureIsReadAgainInTheNewLanguage)
{
    struct Case {
        const char* name;
        std::string answer;
        const char* shown[3];  // in Arabic, French and English
    };
    const Case cases[] = {
        {"no image and no id", R"({"status":"queued"})",
         {"أرجعت خدمة الذكاء الاصطناعي استجابة غير صالحة.", "Le service IA a renvoyé une réponse invalide.",
          "The AI service returned an invalid response."}},
        {"the server's words", R"({"message":"Quota exceeded"})", {"Quota exceeded", "Quota exceeded", "Quota exceeded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(Language::en));
        openOnVase();
        scriptGenerate(c.answer, c.answer.find("message") != std::string::npos ? 402 : 200);
        generate();
        const Language languages[] = {Language::ar, Language::fr, Language::en};
        for (std::size_t i = 0; i < std::size(languages); ++i) {
            SCOPED_TRACE(int(languages[i]));
            selvo::testing::runTask(scope->setLanguage(languages[i]));
            settle();
            EXPECT_EQ(shownError(), QString::fromUtf8(c.shown[i]));
            EXPECT_EQ(wizard->generationError(), QString::fromUtf8(c.shown[i]));
        }
    }
}

TEST_F(WizardViewTest, RetryRunsAgainAndTheStandInCompletesAfterAFewReads)
{
    openOnVase();
    server().script("POST", "/image_generations/generate", {.status = 500, .body = R"({"error":"Upstream down"})"}, 1);
    generate();
    EXPECT_EQ(shownError(), "Upstream down");
    click(find<QPushButton>(QStringLiteral("generationRetry")));
    for (int i = 0; i < 10 && wizard->isGenerating(); ++i) {
        (void)waitFor([&] { return !wizard->isGenerating(); }, 300);
        advance(2000);
    }
    ASSERT_FALSE(wizard->isGenerating());
    ASSERT_TRUE(wizard->generatedImageUrl());
    EXPECT_TRUE(wizard->generatedImageUrl()->contains(QLatin1String("/__ai/generated/ig")));
    EXPECT_EQ(generations().size(), 2u);
    EXPECT_FALSE(wizard->generationError());
}

// A preview whose answer was lost may have started its run and spent its
// credits: a retry takes that run, found among more than a page of the user's
// generations and not an earlier preview of the same prompt; one lost on its
// way goes again, and while the generations cannot be read a retry looks first.
TEST_F(WizardViewTest, APreviewWhoseAnswerWasLostIsNotRunTwice)
{
    selvo::testing::putOlderGenerations(server(), "u1", 25);
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        std::set<std::string> before;
        for (const ordered_json& record : server().items("image_generations"))
            before.insert(record.value("id", ""));
        const ImageWizardCallsRef inner = sdkImageWizardCalls();
        auto calls = std::make_shared<ImageWizardCalls>(*inner);
        auto unreadable = std::make_shared<int>(0);
        calls->listGenerations = selvo::testing::unreadableWhile(unreadable, inner->listGenerations);
        auto tries = std::make_shared<int>(0);
        calls->generateImage = selvo::testing::firstAnswerLost<Json>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), inner->generateImage);
        ProductImagePromptWizardOptions options;
        options.calls = calls;
        openOnVase(std::move(options));
        const auto runToItsEnd = [&] {
            for (int i = 0; i < 10 && wizard->isGenerating(); ++i) {
                (void)waitFor([&] { return !wizard->isGenerating(); }, 300);
                advance(2000);
            }
            EXPECT_FALSE(wizard->isGenerating());
        };
        wizard->handleNext();  // customize -> apply, the generation starts
        runToItsEnd();
        for (int press = 0; !wizard->generatedImageUrl(); ++press) {
            ASSERT_LE(press, c.unreadable);
            click(find<QPushButton>(QStringLiteral("generationRetry")));
            runToItsEnd();
        }
        std::vector<std::string> made;
        for (const ordered_json& record : server().items("image_generations"))
            if (!before.contains(record.value("id", "")))
                made.push_back(record.value("id", ""));
        ASSERT_EQ(made.size(), 1u) << "one run started";
        EXPECT_TRUE(wizard->generatedImageUrl()->contains(QString::fromStdString("/__ai/generated/" + made.front())));
        EXPECT_EQ(generations().size(), 1u);
        EXPECT_EQ(*tries, c.writes());
        EXPECT_FALSE(wizard->generationError());
        wizard->deleteLater();  // the next case's retry button is the only one
        settle();
    }
}

TEST_F(WizardViewTest, DownloadSavesUnderTheDatedNameAndRefusesWhatItMustNotRead)
{
    openOnVase();
    const std::string image = server().origin() + "/__ai/generated/ig4600.png";
    const struct {
        std::string url;
        QString snack;
        QString file;
    } cases[] = {
        {image + "?x=/out.WEBP", "Image downloaded.", "product_ai_image_20250609_1604.png"},
        {server().origin() + "/__ai/missing/out.WEBP?sig=1", "Failed to load the generated image.", {}},
        {"file:///etc/hostname", "Failed to load the generated image.", {}},
        {"data:image/png;base64,iVBORw0KGgo=", "Failed to load the generated image.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        scriptGenerate(ordered_json{{"generatedImageUrl", c.url}}.dump());
        generate();
        server().clearLog();
        auto pending = wizard->downloadGeneratedImage();
        ASSERT_TRUE(waitFor([&] { return !wizard->isExporting(); }));
        settle();
        advance(600);
        ASSERT_FALSE(snacks.isEmpty());
        EXPECT_TRUE(snacks.last().contains(c.snack)) << snacks.last().toStdString();
        snacks.clear();
        if (!c.file.isEmpty()) {
            EXPECT_TRUE(QFile::exists(downloads.filePath(c.file)));
        }
        for (const auto& request : server().requests())
            if (request.path.rfind("/__ai/", 0) == 0) {
                EXPECT_TRUE(request.header("Authorization").empty()) << request.path;
            }
        advance(12000);  // the snack bar leaves
    }
    // A WEBP address is saved with its own extension.
    server().outsideRoute("GET", "/cdn/out\\.WEBP", [](const LoggedRequest&) -> std::optional<selvo::testing::Answer> {
        return selvo::testing::Answer{.body = "RIFF0000WEBPVP8 ", .contentType = "image/webp"};
    });
    scriptGenerate(ordered_json{{"generatedImageUrl", server().origin() + "/cdn/out.WEBP?sig=1"}}.dump());
    generate();
    auto pending = wizard->downloadGeneratedImage();
    ASSERT_TRUE(waitFor([&] { return !wizard->isExporting(); }));
    EXPECT_TRUE(QFile::exists(downloads.filePath(QStringLiteral("product_ai_image_20250609_1604.webp"))));

    // Share: a file and the address; a 404 shares the address alone.
    auto share = wizard->shareGeneratedImage();
    ASSERT_TRUE(waitFor([&] { return !wizard->isExporting(); }));
    auto* recorded = static_cast<RecordingSharePlugin*>(sharing);
    ASSERT_EQ(recorded->shared.size(), 1u);
    ASSERT_TRUE(recorded->shared[0].file);
    EXPECT_EQ(recorded->shared[0].file->name, "product_ai_image_20250609_1604.webp");
    EXPECT_EQ(recorded->shared[0].file->mimeType, "image/webp");
    EXPECT_EQ(recorded->shared[0].text, QString::fromStdString(server().origin() + "/cdn/out.WEBP?sig=1"));
}

TEST_F(WizardViewTest, TheImageReadStopsAtItsLimits)
{
    server().outsideRoute("GET", "/slow/a\\.png", [](const LoggedRequest&) -> std::optional<selvo::testing::Answer> {
        return selvo::testing::Answer{.body = "PNG", .contentType = "image/png", .delay = std::chrono::milliseconds(1500)};
    });
    const std::string image = server().origin() + "/__ai/generated/ig4601.png";
    const struct {
        std::string url;
        ImageFetchLimits limits;
        bool read;
    } cases[] = {
        {image, {}, true},
        {image, {.maxBytes = 1000}, false},                                      // larger than allowed
        {server().origin() + "/slow/a.png", {.timeout = std::chrono::milliseconds(300)}, false},
        {server().origin() + "/__ai/none.png", {}, false},                       // 404
        {"http://192.0.2.1/a.png", {}, false},                                   // plain http off this machine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<QByteArray> bytes;
        bool done = false;
        auto read = [&]() -> QCoro::Task<> {
            const QString url = QString::fromStdString(c.url);
            auto pending = fetchGeneratedImage(url, c.limits);
            bytes = co_await pending;
            done = true;
        };
        auto running = read();
        ASSERT_TRUE(waitFor([&] { return done; }, 5000));
        EXPECT_EQ(bytes.has_value(), c.read);
    }
    int imageReads = 0;
    for (const auto& request : server().requests())
        if (request.path.rfind("/__ai/", 0) == 0 || request.path.rfind("/slow/", 0) == 0) {
            ++imageReads;
            EXPECT_TRUE(request.header("Authorization").empty()) << request.path;
        }
    EXPECT_EQ(imageReads, 4);  // never the address off this machine
}

TEST_F(WizardViewTest, CustomizeChangesInvalidateThePreviewExceptTheAdvancedSwitch)
{
    openOnVase();
    scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
    generate();
    wizard->handleBack();
    advance(400);
    ASSERT_TRUE(wizard->generatedImageUrl());  // going back keeps it
    wizard->setShowAdvanced(true);
    wizard->setShowAdvanced(false);
    EXPECT_TRUE(wizard->generatedImageUrl());
    const std::vector<std::function<void()>> changes = {
        [&] { wizard->setAspectRatio(QStringLiteral("16:9")); },
        [&] { wizard->setImageSize(QStringLiteral("4K")); },
        [&] { wizard->setResolution(QStringLiteral("MEDIA_RESOLUTION_LOW")); },
        [&] { wizard->setCustomPrompt(QStringLiteral("soft")); },
        [&] { wizard->setPropValue(QStringLiteral("item"), Json("bowl")); },
        [&] { wizard->toggleSource(wizard->sources()[0]); },
        [&] { wizard->setSourceLabel(QStringLiteral("main"), QStringLiteral("x")); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
        if (wizard->selectedSources().empty())
            wizard->toggleSource(wizard->sources()[0]);
        generate();
        wizard->handleBack();
        advance(400);
        ASSERT_TRUE(wizard->generatedImageUrl()) << i;
        changes[i]();
        EXPECT_FALSE(wizard->generatedImageUrl()) << i;
    }
}

TEST_F(WizardViewTest, LabelsAndPickedImages)
{
    ProductImagePromptWizardOptions options;
    options.photoUrl = QStringLiteral("https://cdn.example/m.jpg");
    std::vector<std::vector<FileObject>> picks = {
        {FileObject{.name = "products/p1/a.png", .path = "products/p1/a.png"}},
        {FileObject{.name = "products/p1/a.png", .path = "products/p1/a.png"},
         FileObject{.name = "products/p1/b.webp", .path = "products/p1/b.webp"}}};
    auto queue = std::make_shared<std::vector<std::vector<FileObject>>>(picks);
    auto folders = std::make_shared<QStringList>();
    options.pickMedia = [queue, folders](QWidget*, QString folder) -> QCoro::Task<std::optional<std::vector<FileObject>>> {
        *folders << folder;
        std::vector<FileObject> next = queue->front();
        queue->erase(queue->begin());
        co_return next;
    };
    openOnVase(std::move(options));
    const QString aUrl = QString::fromStdString(picks[0][0].url());
    const QString bUrl = QString::fromStdString(picks[1][1].url());
    auto first = wizard->pickSourceFromLibrary();
    settle();
    auto second = wizard->pickSourceFromLibrary();
    settle();
    EXPECT_EQ(*folders, (QStringList{"products/p1", "products/p1"}));
    ASSERT_EQ(wizard->sources().size(), 3u);
    EXPECT_EQ(wizard->sources()[0].url, bUrl);
    EXPECT_EQ(wizard->sources()[0].id, "external_1700000000000_1");
    EXPECT_EQ(wizard->sources()[0].label, "b.webp");
    EXPECT_EQ(wizard->sources()[1].url, aUrl);
    EXPECT_EQ(wizard->selectedSources().front().url, bUrl);
    EXPECT_EQ(wizard->selectedSources().size(), 3u);

    // The label dialog: spaces restore the default.
    auto labelled = wizard->openSetLabelDialog(wizard->sources()[2]);
    advance(300);
    auto* field = find<QLineEdit>(QStringLiteral("labelField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("  Front view "));
    shot(QStringLiteral("ai_image_wizard_label_dialog_en"));
    // A language chosen meanwhile: the title, Save and hint follow, the typed label stays.
    const QString englishTitle = find<QLabel>(QStringLiteral("formDialogTitle"))->text();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    const auto& french = RootScope::translationsOf(window.get());
    EXPECT_NE(englishTitle, french.imagePromptWizard().customizeStep().setImageLabel());
    EXPECT_EQ(find<QLabel>(QStringLiteral("formDialogTitle"))->text(), french.imagePromptWizard().customizeStep().setImageLabel());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("formDialogSubmit"))->text(), french.g().save());
    EXPECT_EQ(field->placeholderText(), french.imagePromptWizard().customizeStep().labelForThisReferenceImageSent());
    EXPECT_EQ(field->text(), QStringLiteral("  Front view "));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    settle();
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    EXPECT_EQ(wizard->labelOf(wizard->sources()[2]), "Front view");
    wizard->setSourceLabel(QStringLiteral("main"), QStringLiteral("   "));
    EXPECT_EQ(wizard->labelOf(wizard->sources()[2]), "Main image");
    shot(QStringLiteral("ai_image_wizard_customize_en"));
}

TEST_F(WizardViewTest, SettingsDialogShowsTheOutputFormAndAdvancedOptions)
{
    openOnVase();
    click(find<QPushButton>(QStringLiteral("wizardSettings")));
    advance(300);
    ASSERT_NE(find<QWidget>(QStringLiteral("generationSettingsDialog")), nullptr);
    auto* size = find<QComboBox>(QStringLiteral("imageSizeBox"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->currentText(), "2K (Medium)");
    EXPECT_EQ(find<QComboBox>(QStringLiteral("resolutionBox"))->currentText(), "High");
    EXPECT_EQ(find<QComboBox>(QStringLiteral("aspectRatioBox"))->count(), 11);
    find<QCheckBox>(QStringLiteral("advancedOptions"))->setChecked(true);
    settle();
    ASSERT_NE(find<QWidget>(QStringLiteral("schemaPropsForm")), nullptr);
    auto* item = find<QWidget>(QStringLiteral("propertyField_item"))->findChild<QLineEdit*>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "vase");
    QTest::keyClicks(item, QStringLiteral("s"));
    EXPECT_EQ(wizard->propValues()["item"].dump(), "\"vases\"");
    shot(QStringLiteral("ai_image_wizard_settings_en"));
    click(find<QPushButton>(QStringLiteral("settingsClose")));
    advance(400);

    // A template without a schema says so under the switch.
    ImagePromptTemplate plain = vase();
    plain.propsSchema = JsonMap();
    wizard->handleBack();
    advance(400);
    wizard->selectTemplate(plain);
    wizard->handleNext();
    advance(400);
    click(find<QPushButton>(QStringLiteral("wizardSettings")));
    advance(300);
    find<QCheckBox>(QStringLiteral("advancedOptions"))->setChecked(true);
    settle();
    auto* empty = find<QLabel>(QStringLiteral("noAdvancedOptionsText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "This template has no advanced options.");
}

// What the user sets in the settings dialog reaches the generation, and the
// dialog opened again shows it; Escape closes it.
TEST_F(WizardViewTest, SettingsChosenInTheDialogReachTheGeneration)
{
    openOnVase();
    click(find<QPushButton>(QStringLiteral("wizardSettings")));
    advance(300);
    auto* prompt = find<QPlainTextEdit>(QStringLiteral("customPrompt"));
    ASSERT_NE(prompt, nullptr);
    prompt->setFocus();
    QTest::keyClicks(prompt, QStringLiteral("soft light"));
    auto* ratio = find<QComboBox>(QStringLiteral("aspectRatioBox"));
    ratio->setFocus();
    QTest::keyClick(ratio, Qt::Key_Down);
    auto* size = find<QComboBox>(QStringLiteral("imageSizeBox"));
    size->setFocus();
    QTest::keyClick(size, Qt::Key_Down);
    auto* resolution = find<QComboBox>(QStringLiteral("resolutionBox"));
    resolution->setFocus();
    QTest::keyClick(resolution, Qt::Key_Up);
    const QString sizeChosen = size->currentData().toString();
    const QString resolutionChosen = resolution->currentData().toString();
    EXPECT_EQ(ratio->currentText(), "16:9");
    EXPECT_NE(sizeChosen, "2K");
    EXPECT_NE(resolutionChosen, "MEDIA_RESOLUTION_HIGH");
    QTest::keyClick(resolution, Qt::Key_Escape);
    advance(400);
    ASSERT_EQ(find<QWidget>(QStringLiteral("generationSettingsDialog")), nullptr);

    scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
    generate();
    ASSERT_EQ(generations().size(), 1u);
    const auto value = [&](const std::string& name) { return selvo::testing::loggedPart(generations()[0].body, name).data; };
    EXPECT_EQ(value("prompt"), "A vase on marble\n\nTemplate variables\n- Item: vase\n\nsoft light");
    EXPECT_EQ(value("aspectRatio"), "16:9");
    EXPECT_EQ(value("imageSize"), sizeChosen.toStdString());
    EXPECT_EQ(value("resolution"), resolutionChosen.toStdString());

    wizard->handleBack();
    advance(400);
    click(find<QPushButton>(QStringLiteral("wizardSettings")));
    advance(300);
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("customPrompt"))->toPlainText(), "soft light");
    EXPECT_EQ(find<QComboBox>(QStringLiteral("aspectRatioBox"))->currentText(), "16:9");
    EXPECT_EQ(find<QComboBox>(QStringLiteral("imageSizeBox"))->currentData().toString(), sizeChosen);
    EXPECT_EQ(find<QComboBox>(QStringLiteral("resolutionBox"))->currentData().toString(), resolutionChosen);
    EXPECT_TRUE(wizard->generatedImageUrl());  // reopening changes nothing
}

TEST_F(WizardViewTest, ThePanelAnswersTheAppliedResult)
{
    std::optional<ProductImagePromptWizardResult> result;
    bool done = false;
    auto* host = show(new QWidget);
    auto running = runPanel(host, {QStringLiteral("https://cdn.example/g.jpg")}, result, done);
    advance(400);
    auto* view = find<ProductImagePromptWizardView>(QStringLiteral("productImagePromptWizard"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width(), 720);
    ASSERT_TRUE(waitFor([&] { return view->templates()->itemCount().has_value(); }));
    wizard = view;
    view->selectTemplate(vase());
    view->handleNext();
    advance(400);
    view->toggleSource(view->sources()[0]);  // the main image, now first
    scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
    generate();
    view->handleNext();
    advance(400);
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->imageUrl, "https://cdn.example/out.png");
    EXPECT_EQ(result->mode, ProductImagePromptApplyMode::append);
    EXPECT_EQ(result->source.id, "main");
}

// Escape closes the panel as its close button does: not while a generation
// runs (its charge and its picture would be lost), with nothing once it ended.
TEST_F(WizardViewTest, EscapeClosesThePanelOnlyWhileNothingGenerates)
{
    std::optional<ProductImagePromptWizardResult> result;
    bool done = false;
    auto* host = show(new QWidget);
    auto running = runPanel(host, {}, result, done);
    advance(400);
    auto* view = find<ProductImagePromptWizardView>(QStringLiteral("productImagePromptWizard"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitFor([&] { return view->templates()->itemCount().has_value(); }));
    wizard = view;
    view->selectTemplate(vase());
    view->handleNext();
    advance(400);
    scriptGenerate(R"({"id":"g7"})");
    server().script("GET", "/image_generations/g7", {.body = R"({"id":"g7","status":"pending"})"}, 1);
    view->handleNext();
    ASSERT_TRUE(view->isGenerating());
    QTest::keyClick(view, Qt::Key_Escape);
    advance(400);
    EXPECT_FALSE(done) << "Escape closed the panel while the picture was being made";
    ASSERT_EQ(find<ProductImagePromptWizardView>(QStringLiteral("productImagePromptWizard")), view);

    server().script("GET", "/image_generations/g7",
                    {.body = R"({"id":"g7","status":"completed","generatedImageUrl":"https://cdn.example/out.png"})"}, 1);
    for (int i = 0; i < 5 && view->isGenerating(); ++i) {
        (void)waitFor([&] { return !view->isGenerating(); }, 200);
        advance(2000);
    }
    ASSERT_FALSE(view->isGenerating());
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(result);
}

// A picture's label dialog, opened from its card's pen: its texts in the
// three languages, Enter keeps the label and the focus on that card's pen,
// Escape, once the question about the typed text is confirmed, keeps the label before.
TEST_F(WizardViewTest, TheLabelDialogNamesAPictureAndGivesTheFocusBack)
{
    struct Case {
        Language language;
        QStringList texts;  // title, field's hint, Cancel, Save
        QString dropQuestion;
    } cases[] = {
        {Language::ar, {QStringLiteral("تعيين تسمية الصورة"), QStringLiteral("تسمية لصورة المرجع هذه (تُرسل للذكاء الاصطناعي)"),
                        QStringLiteral("إلغاء"), QStringLiteral("حفظ")},
         QStringLiteral("سيتم إلغاء التعديلات التي قمت بها.")},
        {Language::fr, {QStringLiteral("Définir le libellé de l'image"),
                        QStringLiteral("Libellé pour cette image de référence (envoyé à l'IA)"), QStringLiteral("Annuler"),
                        QStringLiteral("Enregistrer")},
         QStringLiteral("Les modifications que vous avez apportées seront annulées.")},
        {Language::en, {QStringLiteral("Set image label"), QStringLiteral("Label for this reference image (sent to AI)"),
                        QStringLiteral("Cancel"), QStringLiteral("Save")},
         QStringLiteral("The changes you made will be cancelled.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(codeOf(c.language).toStdString());
        openScreen(900, 760, c.language);
        setUpScope();
        ProductImagePromptWizardOptions options;
        options.media = {QStringLiteral("https://cdn.example/g1.jpg")};
        openOnVase(std::move(options));
        ASSERT_EQ(wizard->sources().size(), 2u);
        const QString id = wizard->sources()[1].id;
        const auto pen = [&] {
            auto* card = find<QWidget>(QStringLiteral("source_") + id);
            return card ? card->findChild<QPushButton*>(QStringLiteral("editLabel")) : nullptr;
        };
        ASSERT_NE(pen(), nullptr);
        pen()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pen(), Qt::Key_Space);
        QLineEdit* field = nullptr;
        advance(300);
        const auto dialogGone = [&] {
            advance(50);
            auto* gone = find<QWidget>(QStringLiteral("setLabelDialog"));
            return !gone || !gone->isVisible();
        };
        ASSERT_TRUE(waitFor([&] { return (field = find<QLineEdit>(QStringLiteral("labelField"))) && field->isVisible(); }));
        auto* dialog = find<QWidget>(QStringLiteral("setLabelDialog"));
        ASSERT_NE(dialog, nullptr);
        const QStringList shown{dialog->findChild<QLabel*>(QStringLiteral("formDialogTitle"))->text(), field->placeholderText(),
                                dialog->findChild<QPushButton*>(QStringLiteral("formDialogCancel"))->text(),
                                dialog->findChild<QPushButton*>(QStringLiteral("formDialogSubmit"))->text()};
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), c.texts.join(QStringLiteral(" | ")).toStdString());
        EXPECT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral(" Back "));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitFor(dialogGone));
        EXPECT_EQ(wizard->labelOf(wizard->sources()[1]), QStringLiteral("Back"));
        ASSERT_TRUE(waitFor([&] { return pen() && pen()->hasFocus(); })) << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

        QTest::keyClick(pen(), Qt::Key_Space);
        advance(300);
        ASSERT_TRUE(waitFor([&] { return (field = find<QLineEdit>(QStringLiteral("labelField"))) && field->isVisible(); }));
        EXPECT_EQ(field->text(), QStringLiteral("Back"));
        QTest::keyClicks(field, QStringLiteral("side"));
        QTest::keyClick(field, Qt::Key_Escape);
        // What was typed is asked about first, in the screen's language; Confirm drops it.
        QLabel* question = nullptr;
        ASSERT_TRUE(waitFor([&] { return (question = find<QLabel>(QStringLiteral("confirmMessage"))) && question->isVisible(); }));
        EXPECT_EQ(question->text(), c.dropQuestion);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("confirmAccept")), Qt::LeftButton);
        ASSERT_TRUE(waitFor(dialogGone));
        EXPECT_EQ(wizard->labelOf(wizard->sources()[1]), QStringLiteral("Back"));
        EXPECT_TRUE(waitFor([&] { return pen() && pen()->hasFocus(); }));
    }
}

TEST_F(WizardViewTest, GalleryScreensInThreeLanguages)
{
    const std::pair<Language, QString> languages[] = {
        {Language::ar, QStringLiteral("ar")}, {Language::fr, QStringLiteral("fr")}, {Language::en, QStringLiteral("en")}};
    for (const auto& [language, code] : languages) {
        openScreen(900, 760, language);
        setUpScope();
        ProductImagePromptWizardOptions options;
        options.photoUrl = QStringLiteral("https://cdn.example/m.jpg");
        options.media = {QStringLiteral("https://cdn.example/g1.jpg")};
        auto* fake = static_cast<FakeImageCache*>(images);
        for (int i = 0; i < 26; ++i) {
            QImage preview(90, 160, QImage::Format_RGB32);
            preview.fill(QColor::fromHsv((i * 37) % 360, 90, 210));
            fake->insertImage(QStringLiteral("http://127.0.0.1:3333/__ai/preview/%1.png").arg(i), preview);
        }
        for (const char* photo : {"https://cdn.example/m.jpg", "https://cdn.example/g1.jpg"}) {
            QImage picture(200, 200, QImage::Format_RGB32);
            picture.fill(QColor(photo[20] == 'm' ? 0xC8 : 0x4F, 0x8A, 0x7B));
            fake->insertImage(QString::fromLatin1(photo), picture);
        }
        openWizard(std::move(options));
        click(find<QWidget>(QStringLiteral("template_ipt4600")));
        shot(QStringLiteral("ai_image_wizard_templates_") + code);
        wizard->selectTemplate(vase());
        wizard->handleNext();
        advance(400);
        shot(QStringLiteral("ai_image_wizard_customize_") + code);
        click(find<QPushButton>(QStringLiteral("wizardSettings")));
        advance(300);
        find<QCheckBox>(QStringLiteral("advancedOptions"))->setChecked(true);
        settle();
        auto* settingsScroll = find<QWidget>(QStringLiteral("generationSettingsDialog"))->findChild<QScrollArea*>();
        settingsScroll->verticalScrollBar()->setValue(settingsScroll->verticalScrollBar()->maximum());
        shot(QStringLiteral("ai_image_wizard_settings_") + code);
        click(find<QPushButton>(QStringLiteral("settingsClose")));
        advance(400);
        auto labelled = wizard->openSetLabelDialog(wizard->sources()[0]);
        advance(300);
        shot(QStringLiteral("ai_image_wizard_label_dialog_") + code);
        find<QLineEdit>(QStringLiteral("labelField"))->setText(QString());
        QTest::keyClick(find<QLineEdit>(QStringLiteral("labelField")), Qt::Key_Escape);
        advance(400);
        scriptGenerate(R"({"error":"Quota exceeded"})", 402);
        generate();
        shot(QStringLiteral("ai_image_wizard_failed_") + code);
        QImage generated(256, 256, QImage::Format_RGB32);
        generated.fill(QColor(0xD9, 0xA4, 0x41));
        fake->insertImage(QStringLiteral("https://cdn.example/out.png"), generated);
        scriptGenerate(R"({"generatedImageUrl":"https://cdn.example/out.png"})");
        wizard->handleBack();
        advance(400);
        generate();
        shot(QStringLiteral("ai_image_wizard_done_") + code);
    }
}

}  // namespace
}  // namespace selvo::ui
