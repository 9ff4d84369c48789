// The composer input, the AI Plus structure and the AI landing page job, on a
// stand-in wizard frame against the stand-in server and a manual clock.
#include "selvo_deroruda/src/catalogue/landing_wizard/ai_generation.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/ai_plus.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/composer_input.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/tests/fake_wizard_context.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_landing_ai.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>

#include <atomic>

namespace selvo::ui::landing_wizard {
namespace {

using nlohmann::ordered_json;
using selvo::testing::AiLandingRun;
using selvo::testing::scriptAiLandingRun;
using testing::FakeWizardContext;
using ui::testing::StoresFixture;
using ui::testing::StoresTestEnv;

selvo::testing::StandInServer& server()
{
    return StoresTestEnv::server();
}

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Attachment wizardAttachment(AttachmentKind kind, std::string value, std::optional<std::string> label = {})
{
    Attachment a;
    a.kind = kind;
    a.value = std::move(value);
    a.label = std::move(label);
    return a;
}

Product demoProduct()
{
    const auto products = server().items("products");
    for (const auto& item : products)
        if (item.value("id", std::string()) == "p1") {
            simdjson::dom::parser parser;
            return Product::fromJson(parser.parse(item.dump()));
        }
    ADD_FAILURE() << "no p1 in the seed";
    return {};
}

class LandingWizardAiTest : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        openWizard(Language::en);
    }
    void TearDown() override
    {
        run.reset();
        wizard.reset();
        StoresFixture::TearDown();
    }
    void openWizard(Language language)
    {
        const bool reopen = wizard != nullptr;
        run.reset();
        if (wizard)
            delete wizard->widget();
        wizard.reset();
        if (reopen || language != Language::en)
            openScreen(1000, 720, language);
        else
            resizeWindow(1000, 720);
        wizard = std::make_unique<FakeWizardContext>(window.get());
        QTextDocument* document = wizard->state().composerDocument;
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        window->layout()->addWidget(wizard->widget());
        wizard->widget()->show();
        run = std::make_unique<AiLandingGeneration>(*wizard);
        settle();
    }
    WizardState& state() { return wizard->state(); }
    const i18n::Translations& texts() const { return i18n::translationsOf(window.get()); }
    void showStep(QWidget* (*build)(WizardContext&, QWidget*))
    {
        wizard->buildStep = build;
        wizard->rebuild(true);
        settle();
    }
    static std::vector<std::string> statusJobIds()
    {
        std::vector<std::string> ids;
        for (const auto& request : server().requests("GET", "/actions/getAiLandingPageJobStatus"))
            ids.push_back(request.queryValues("jobId").empty() ? std::string() : request.queryValues("jobId").front());
        return ids;
    }
    static std::size_t starts() { return server().requests("POST", "/actions/generateAiLandingPage").size(); }
    // Starts a job for p1 from the confirm step and waits for its first status answer.
    void startJob()
    {
        state().selectedProduct = demoProduct();
        wizard->buildStep = [](WizardContext& w, QWidget* parent) {
            return w.currentStepId() == ProductLandingPageWizardStepId::aiGenerate ? buildAiGenerateStep(w, parent)
                                                                                   : buildAiConfirmStep(w, parent);
        };
        run->goToAiGenerateStepAndStart();
        ASSERT_TRUE(waitFor([&] { return state().aiJobId.has_value() && !statusJobIds().empty(); }));
        ASSERT_TRUE(waitFor([&] { return idle(); }));
    }
    // Every request answered: nothing on its way (the server answers on its thread).
    bool idle()
    {
        settle();
        const auto before = server().requests().size();
        selvo::testing::waitUntil([] { return false; }, 60);
        return server().requests().size() == before;
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            advance(int(kAiJobPollInterval.count()));
            waitFor([&] { return idle(); });
        }
    }
    // Idle says the last read was answered, not that its answer has been applied.
    bool reaches(GenerationState wanted)
    {
        return waitFor([&] { return state().generationState == wanted; });
    }
    [[nodiscard]] QString shown(const char* name) const
    {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    std::unique_ptr<FakeWizardContext> wizard;
    std::unique_ptr<AiLandingGeneration> run;
};

// --- composer input

TEST(LandingWizardComposerRules, FindsThePngFormatOfEachPlatform)
{
    const struct {
        QStringList formats;
        QString expected;
    } cases[] = {
        {{QStringLiteral("text/plain"), QStringLiteral("image/png")}, QStringLiteral("image/png")},
        {{QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"")},
         QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"")},
        {{QStringLiteral("public.png")}, QStringLiteral("public.png")},
        {{QStringLiteral("text/plain"), QStringLiteral("image/jpeg")}, QString()},
        {{QStringLiteral("application/x-qt-windows-mime;value=\"PNGX\"")}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pngClipboardFormat(c.formats), c.expected) << c.formats.join(u',').toStdString();
}

TEST_F(LandingWizardAiTest, PastedTextGoesInAtTheCursorOrOverTheSelection)
{
    const struct {
        const char* name;
        bool editor;
        int selectionStart;
        int selectionEnd;
        const char* expected;
        int cursorAfter;
    } cases[] = {
        {"cursor", true, 6, 6, "Hello dear world", 11},
        {"selection", true, 6, 11, "Hello dear ", 11},
        {"no editor", false, 0, 0, "Hello worlddear ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state().composerDocument->setPlainText(QStringLiteral("Hello world"));
        QPlainTextEdit* editor = nullptr;
        if (c.editor) {
            editor = new QPlainTextEdit(wizard->widget());
            editor->setDocument(state().composerDocument);
            QTextCursor cursor(state().composerDocument);
            cursor.setPosition(c.selectionStart);
            cursor.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        state().composerEditor = editor;
        QGuiApplication::clipboard()->setText(QStringLiteral("dear "));
        handleComposerPaste(*wizard);
        EXPECT_EQ(state().composerDocument->toPlainText(), QString::fromUtf8(c.expected));
        if (editor) {
            EXPECT_FALSE(editor->textCursor().hasSelection());
            EXPECT_EQ(editor->textCursor().position(), c.cursorAfter);
        }
        EXPECT_TRUE(state().composerAttachments.empty());
        delete editor;
    }
}

TEST_F(LandingWizardAiTest, APastedPngBecomesAPendingChipThenTheUploadedImageInPlace)
{
    state().composerDocument->setPlainText(QStringLiteral("keep"));
    state().composerAttachments = {wizardAttachment(AttachmentKind::url, "https://shop.example")};
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngBytes());
    data->setText(QStringLiteral("ignored text"));
    QGuiApplication::clipboard()->setMimeData(data);
    const int rebuildsBefore = wizard->rebuilds;

    handleComposerPaste(*wizard);
    // The chip is there at once; the text is left alone.
    ASSERT_EQ(state().composerAttachments.size(), 2u);
    const std::string pending = state().composerAttachments[1].value;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pending://\\d{16,}_1$"))
                    .match(QString::fromStdString(pending))
                    .hasMatch())
        << pending;
    EXPECT_GT(wizard->rebuilds, rebuildsBefore);
    // Added while the upload runs: the result must still land on the chip's position.
    state().composerAttachments.push_back(wizardAttachment(AttachmentKind::product, "p1"));

    ASSERT_TRUE(waitFor([&] { return state().composerAttachments[1].value != pending; }));
    EXPECT_EQ(state().composerDocument->toPlainText(), QStringLiteral("keep"));
    const auto uploads = server().requests("POST", "/services/files");
    ASSERT_EQ(uploads.size(), 1u);
    const auto file = selvo::testing::loggedPart(uploads[0].body, "file");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pasted_\\d{13}\\.png$"))
                    .match(QString::fromStdString(file.fileName))
                    .hasMatch())
        << file.fileName;
    EXPECT_EQ(file.data, pngBytes().toStdString());
    EXPECT_EQ(selvo::testing::loggedPart(uploads[0].body, "folder").data, "/ai/refs");
    EXPECT_EQ(selvo::testing::loggedPart(uploads[0].body, "width").data, "1600");
    EXPECT_EQ(selvo::testing::loggedPart(uploads[0].body, "quality").data, "80");
    const auto& attachments = state().composerAttachments;
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0].value, "https://shop.example");
    EXPECT_EQ(attachments[1].kind, AttachmentKind::image);
    EXPECT_TRUE(QString::fromStdString(attachments[1].value).contains(QLatin1String("/ai/refs/pasted_")))
        << attachments[1].value;
    EXPECT_EQ(attachments[2].value, "p1");
}

TEST_F(LandingWizardAiTest, AFailedOrOrphanedUploadLeavesNoChip)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngBytes());
    QGuiApplication::clipboard()->setMimeData(data);

    server().script("POST", "/services/files", selvo::testing::Answer::json(500, {{"message", "disk full"}}), 1);
    handleComposerPaste(*wizard);
    ASSERT_EQ(state().composerAttachments.size(), 1u);
    ASSERT_TRUE(waitFor([&] { return state().composerAttachments.empty(); }));
    EXPECT_TRUE(snackText().isEmpty());

    // Removed by the merchant while it uploads: the finished upload adds nothing.
    handleComposerPaste(*wizard);
    ASSERT_EQ(state().composerAttachments.size(), 1u);
    state().composerAttachments.clear();
    ASSERT_TRUE(waitFor([&] { return server().requests("POST", "/services/files").size() == 2u && idle(); }));
    EXPECT_TRUE(state().composerAttachments.empty());
}

// --- AI Plus

TEST(LandingWizardAiPlusRules, RowsMoveAndToggleByIndex)
{
    const auto ids = [](const std::vector<AiPlusLandingSectionRow>& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row.id + (row.enabled ? QString() : QStringLiteral("-"));
        return list.join(u' ');
    };
    const struct {
        int from;
        int to;
        const char* expected;
    } moves[] = {
        {5, 0, "faq navbar hero logoCloud features testimonials cta orderForm gallery footer"},
        {0, 1, "hero navbar logoCloud features testimonials faq cta orderForm gallery footer"},
        {0, 9, "hero logoCloud features testimonials faq cta orderForm gallery footer navbar"},
        {9, 42, "navbar hero logoCloud features testimonials faq cta orderForm gallery footer"},
        {-1, 0, "navbar hero logoCloud features testimonials faq cta orderForm gallery footer"},
    };
    for (const auto& m : moves) {
        auto rows = defaultAiPlusLandingSectionRows();
        reorderAiPlusLandingRows(rows, m.from, m.to);
        EXPECT_EQ(ids(rows), QString::fromLatin1(m.expected)) << m.from << " -> " << m.to;
    }
    auto rows = defaultAiPlusLandingSectionRows();
    toggleAiPlusLandingRow(rows, 2, false);
    toggleAiPlusLandingRow(rows, 10, false);
    EXPECT_EQ(ids(rows), QStringLiteral("navbar hero logoCloud- features testimonials faq cta orderForm gallery footer"));
}

QStringList numberedLines(const QString& prompt)
{
    QStringList lines;
    for (const QString& line : prompt.split(u'\n'))
        if (QRegularExpression(QStringLiteral("^\\d+\\. ")).match(line).hasMatch())
            lines << line;
    return lines;
}

TEST_F(LandingWizardAiTest, TheSeedPromptNumbersTheEnabledRowsInOrder)
{
    auto rows = defaultAiPlusLandingSectionRows();
    const QString all = buildAiPlusComposedSeedPrompt(rows, texts());
    QStringList lines = numberedLines(all);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first(), QStringLiteral("1. Navbar / top bar — Optional compact top bar inside this component when it "
                                            "fits the page; premium spacing, minimal links — not a noisy mega-menu."));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("10. Footer — Simple footer band")));
    EXPECT_EQ(all.count(QStringLiteral("exactly 10 ")), 2);
    EXPECT_TRUE(all.contains(QStringLiteral("when 10 > 2")));
    EXPECT_TRUE(all.startsWith(QStringLiteral("Build ONE default-exported React root component")));
    EXPECT_TRUE(all.contains(QStringLiteral("not C++ or Qt")));
    EXPECT_TRUE(all.contains(QStringLiteral("catalog items.\n\nMERCHANT STRUCTURE — implement")));
    EXPECT_TRUE(all.contains(QStringLiteral("\n\nOmit disabled sections entirely.")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("without clutter.\n")));

    toggleAiPlusLandingRow(rows, 2, false);  // logoCloud
    toggleAiPlusLandingRow(rows, 8, false);  // gallery
    reorderAiPlusLandingRows(rows, 5, 0);    // faq first
    const QString eight = buildAiPlusComposedSeedPrompt(rows, texts());
    lines = numberedLines(eight);
    ASSERT_EQ(lines.size(), 8);
    const char* expected[] = {"1. FAQ — ", "2. Navbar / top bar — ", "3. Hero — ", "4. Features / benefits — ",
                              "5. Testimonials — ", "6. CTA band — ", "7. Order form emphasis — ", "8. Footer — "};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::fromUtf8(expected[i]))) << lines[i].toStdString();
    EXPECT_EQ(eight.count(QStringLiteral("exactly 8 ")), 2);
    EXPECT_FALSE(eight.contains(QStringLiteral("Logo cloud")));
}

TEST_F(LandingWizardAiTest, TheSeedPromptIsComposedInTheInterfaceLanguage)
{
    openWizard(Language::fr);
    const auto& w = texts().productLandingPageWizard();
    const QString prompt = buildAiPlusComposedSeedPrompt(defaultAiPlusLandingSectionRows(), texts());
    EXPECT_TRUE(prompt.startsWith(w.step1().aiPlusSeedInstructions()));
    EXPECT_TRUE(prompt.contains(QStringLiteral("STRUCTURE DU MARCHAND")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("\n1. Barre de navigation — ")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("C++")));
    EXPECT_FALSE(prompt.contains(QStringLiteral("MERCHANT STRUCTURE")));
}

TEST(LandingWizardAiPlusRules, ThePageDocumentHoldsTheDraftPlaceholderSecondInMain)
{
    const JsonMap document = aiPlusPageDocument(QStringLiteral("Build it"));
    const auto& main = document->at("pages").at("landing_page").at("sections").at("main").at("components");
    ASSERT_GE(main.size(), 2u);
    const auto& placeholder = main.at(1);
    EXPECT_EQ(placeholder.at("type"), "selvo_ai_placeholder");
    EXPECT_EQ(placeholder.at("props").at("_selvoAiStatus"), "draft");
    EXPECT_EQ(placeholder.at("props").at("_selvoAiPrompt"), "Build it");
    EXPECT_EQ(placeholder.at("props").at("_selvoAiSource"), "create");
}

TEST_F(LandingWizardAiTest, TheStructurePanelMovesAndTogglesRowsOfTheState)
{
    state().aiPlusRows = defaultAiPlusLandingSectionRows();
    showStep(buildAiPlusStructureStep);
    const int viewsBuilt = wizard->rebuilds;
    auto* navbar = find<QWidget>(QStringLiteral("aiPlusRow_navbar"));
    ASSERT_NE(navbar, nullptr);
    click(navbar->findChild<QToolButton*>(QStringLiteral("aiPlusRowDown")));
    EXPECT_EQ(state().aiPlusRows[0].id, QStringLiteral("hero"));
    EXPECT_EQ(state().aiPlusRows[1].id, QStringLiteral("navbar"));
    settle();
    // Redrawn in the new order by the panel itself; the step view was not rebuilt.
    auto* panel = wizard->view();
    EXPECT_EQ(panel, find<QWidget>(QStringLiteral("aiPlusStructurePanel")));
    auto* hero = find<QWidget>(QStringLiteral("aiPlusRow_hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_LT(hero->y(), find<QWidget>(QStringLiteral("aiPlusRow_navbar"))->y());
    click(hero->findChild<ToggleSwitch*>(QStringLiteral("aiPlusRowSwitch")));
    EXPECT_FALSE(state().aiPlusRows[0].enabled);
    EXPECT_EQ(wizard->rebuilds, viewsBuilt + 2);
    const auto* list = find<QWidget>(QStringLiteral("aiPlusStructureList"));
    EXPECT_EQ(list->height(), 345);  // 48 % of 720

    // Dragging faq (row 5) above everything makes it the first row.
    auto* column = find<ReorderableColumn>(QString());
    ASSERT_NE(column, nullptr);
    auto* faq = find<QWidget>(QStringLiteral("aiPlusRow_faq"));
    column->beginDrag(5, faq->mapToGlobal(QPoint(10, 10)));
    column->dragTo(column->mapToGlobal(QPoint(10, 1)));
    column->endDrag(true);
    settle();
    EXPECT_EQ(state().aiPlusRows[0].id, QStringLiteral("faq"));
    EXPECT_EQ(state().aiPlusRows[1].id, QStringLiteral("hero"));
    EXPECT_LT(find<QWidget>(QStringLiteral("aiPlusRow_faq"))->y(), find<QWidget>(QStringLiteral("aiPlusRow_hero"))->y());
}

// A row moved from the keys keeps the focus on its own buttons, in sight:
// pressed down to the end of the list, its Up takes over from its Down and
// moves it back, never another row's button that would move a row the
// merchant did not pick.
TEST_F(LandingWizardAiTest, ARowMovedFromTheKeysKeepsTheFocusOnItsOwnButtonsInSight)
{
    state().aiPlusRows = defaultAiPlusLandingSectionRows();
    showStep(buildAiPlusStructureStep);
    window->activateWindow();
    find<QWidget>(QStringLiteral("aiPlusRow_navbar"))->findChild<QToolButton*>(QStringLiteral("aiPlusRowDown"))
        ->setFocus(Qt::TabFocusReason);
    const auto focused = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->parentWidget()->objectName() + QLatin1Char('/') + focus->objectName() : QStringLiteral("none");
    };
    auto* list = find<QScrollArea>(QStringLiteral("aiPlusStructureList"));
    ASSERT_NE(list, nullptr);
    const auto inSight = [list] {
        QWidget* focus = QApplication::focusWidget();
        return focus && list->viewport()->rect().contains(QRect(focus->mapTo(list->viewport(), QPoint()), focus->size()));
    };
    const int last = int(state().aiPlusRows.size()) - 1;
    for (int place = 1; place <= last; ++place) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        EXPECT_EQ(state().aiPlusRows[std::size_t(place)].id, QStringLiteral("navbar"));
        EXPECT_EQ(focused(), place < last ? QStringLiteral("aiPlusRow_navbar/aiPlusRowDown")
                                          : QStringLiteral("aiPlusRow_navbar/aiPlusRowUp"));
        EXPECT_TRUE(inSight()) << place;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_EQ(state().aiPlusRows[std::size_t(last - 1)].id, QStringLiteral("navbar"));
    EXPECT_EQ(state().aiPlusRows.back().id, QStringLiteral("footer"));
    EXPECT_EQ(focused(), QStringLiteral("aiPlusRow_navbar/aiPlusRowUp"));
}


// --- AI landing page job

TEST_F(LandingWizardAiTest, StartingWithoutAProductFailsAndSendsNothing)
{
    run->start();
    EXPECT_EQ(state().generationState, GenerationState::failed);
    EXPECT_EQ(state().generationError, QStringLiteral("Please select a product"));
    EXPECT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(starts(), 0u);
}

TEST_F(LandingWizardAiTest, AJobIsStartedPolledAndItsPageOpened)
{
    state().name = QStringLiteral("  Promo  ");
    state().composerDocument->setPlainText(QStringLiteral("  bold colours "));
    state().composerAttachments = {wizardAttachment(AttachmentKind::store, "s9"),
                                   wizardAttachment(AttachmentKind::url, "https://shop.example", "Shop"),
                                   wizardAttachment(AttachmentKind::product, "p77")};
    startJob();
    const auto sent = server().requests("POST", "/actions/generateAiLandingPage");
    ASSERT_EQ(sent.size(), 1u);
    const std::string storeName = stores->state().store ? stores->state().store->name : std::string("s1");
    const ordered_json expected = {
        {"storeId", "s1"},
        {"productId", "p1"},
        {"name", "Promo"},
        {"prompt", "bold colours"},
        {"attachments",
         {{{"type", "store"}, {"value", "s1"}, {"label", storeName}},
          {{"type", "product"}, {"value", "p1"}, {"label", "Caftan brodé"}},
          {{"type", "url"}, {"value", "https://shop.example"}, {"label", "Shop"}}}}};
    EXPECT_EQ(sent[0].json(), expected) << sent[0].body;
    // The first status read goes out at once and answers "pending".
    EXPECT_EQ(statusJobIds(), std::vector<std::string>{"alj6500"});
    EXPECT_EQ(state().generationState, GenerationState::generating);
    EXPECT_EQ(shown("aiGenerateTitle"), QStringLiteral("Generating your page..."));
    advance(9000);
    EXPECT_EQ(statusJobIds().size(), 1u);
    tick();
    EXPECT_EQ(statusJobIds().size(), 2u);
    ASSERT_TRUE(reaches(GenerationState::completed));
    EXPECT_EQ(state().aiLandingPageId, QStringLiteral("lp-ai-alj6500"));
    EXPECT_EQ(state().aiStoreId, QStringLiteral("s1"));
    EXPECT_EQ(shown("aiGenerateHint"), QStringLiteral("Open editor"));
    tick(2);
    EXPECT_EQ(statusJobIds().size(), 2u);  // polling ended

    run->openGeneratedPage();
    ASSERT_TRUE(waitFor([&] { return !wizard->pushedEditors.empty(); }));
    EXPECT_EQ(wizard->pushedEditors[0].first.id, "lp-ai-alj6500");
    EXPECT_FALSE(wizard->pushedEditors[0].second);
    EXPECT_EQ(wizard->pops, 1);
}

TEST_F(LandingWizardAiTest, AHostedWizardHandsThePageOverAndStillOpensTheEditor)
{
    wizard->hasHost = true;
    startJob();
    tick();
    ASSERT_TRUE(reaches(GenerationState::completed));
    run->openGeneratedPage();
    ASSERT_TRUE(waitFor([&] { return !wizard->pushedEditors.empty(); }));
    ASSERT_EQ(wizard->handedOver.size(), 1u);
    EXPECT_EQ(wizard->pops, 0);
}

TEST_F(LandingWizardAiTest, ClicksWhileAStartIsOnItsWaySendNothing)
{
    state().selectedProduct = demoProduct();
    server().script("POST", "/actions/generateAiLandingPage",
                    [] {
                        auto answer = selvo::testing::Answer::json(200, {{"success", true}, {"jobId", "alj6599"}});
                        answer.delay = std::chrono::milliseconds(300);
                        return answer;
                    }(),
                    1);
    run->goToAiGenerateStepAndStart();
    run->goToAiGenerateStepAndStart();
    run->start();
    settle();
    run->start();
    ASSERT_TRUE(waitFor([&] { return state().aiJobId.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(starts(), 1u);
    EXPECT_EQ(state().aiJobId, QStringLiteral("alj6599"));
}

// A start whose answer is lost may have started the job (and its charge): the
// step says so, not as a failure, asks no status of a job it cannot name, and
// starts nothing again on its own; a start asked for again goes.
TEST_F(LandingWizardAiTest, AStartWhoseAnswerIsLostSaysItMayHaveGoneThrough)
{
    state().selectedProduct = demoProduct();
    server().loseAnswers("POST", "/actions/generateAiLandingPage");
    run->goToAiGenerateStepAndStart();
    ASSERT_TRUE(reaches(GenerationState::failed));
    showStep(buildAiGenerateStep);
    EXPECT_EQ(shown("aiGenerateError"),
              QStringLiteral("No answer came back: this may have gone through. Check before sending it again."));
    EXPECT_TRUE(state().generationLost);
    tick(3);
    EXPECT_EQ(starts(), 1u);
    EXPECT_TRUE(statusJobIds().empty());
    run->start();
    ASSERT_TRUE(waitFor([&] { return state().aiJobId.has_value(); }));
    EXPECT_EQ(starts(), 2u);
    EXPECT_FALSE(state().generationLost);
}

TEST_F(LandingWizardAiTest, OneStatusRequestIsInFlightAtATime)
{
    scriptAiLandingRun(server(), 1, {.pendingReads = 100});
    startJob();
    // The next read is held until the ticks after it have passed.
    selvo::testing::AnswerGate gate;
    server().route("GET", "/actions/getAiLandingPageJobStatus",
                   [held = gate.held(), first = std::make_shared<std::atomic<bool>>(true)](
                       const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                       if (first->exchange(false))
                           held.wait_for(std::chrono::seconds(60));
                       return std::nullopt;  // the stand-in's own answer
                   });
    const int interval = int(kAiJobPollInterval.count());
    advance(interval);  // sends the held read
    ASSERT_TRUE(waitFor([&] { return statusJobIds().size() == 2u; }));
    advance(interval);
    advance(interval);
    selvo::testing::spinEventLoop(300);  // no read starts while one is out
    EXPECT_EQ(statusJobIds().size(), 2u);
    // Once its answer is back, a tick reads again.
    gate.open();
    ASSERT_TRUE(waitFor([&] {
        advance(interval);
        return waitFor([&] { return statusJobIds().size() >= 3u; }, 200);
    }));
}

TEST_F(LandingWizardAiTest, AFailedJobShowsItsErrorAndStopsPolling)
{
    scriptAiLandingRun(server(), 1, {.outcome = "failed", .pendingReads = 1, .error = "No credit left"});
    startJob();
    showStep(buildAiGenerateStep);
    tick();
    EXPECT_TRUE(reaches(GenerationState::failed));
    EXPECT_EQ(shown("aiGenerateError"), QStringLiteral("No credit left"));
    tick(3);
    EXPECT_EQ(statusJobIds().size(), 2u);
}

TEST_F(LandingWizardAiTest, RetryPollsOnlyTheNewJobAndALateOldAnswerChangesNothing)
{
    scriptAiLandingRun(server(), 1, {.pendingReads = 1000});
    startJob();
    // The old job's next read answers late, after the run has timed out and been retried.
    auto late = selvo::testing::Answer::json(200, {{"success", true}, {"status", "completed"}, {"landingPageId", "lp1"}});
    late.delay = std::chrono::milliseconds(600);
    server().script("GET", "/actions/getAiLandingPageJobStatus", late, 1);
    advance(10000);
    advance(int(kAiJobTimeout.count()));
    ASSERT_EQ(state().generationState, GenerationState::failed);
    EXPECT_EQ(state().generationError,
              QStringLiteral("The page is taking too long to generate. Please try again."));
    const std::size_t oldReads = statusJobIds().size();
    EXPECT_EQ(oldReads, 2u);

    // The frame's Retry.
    state().generationState = GenerationState::idle;
    state().generationError.reset();
    state().aiJobId.reset();
    scriptAiLandingRun(server(), 2, {.pendingReads = 3});
    run->start();
    ASSERT_TRUE(waitFor([&] { return state().aiJobId == QStringLiteral("alj6501"); }));
    selvo::testing::waitUntil([] { return false; }, 800);  // the late answer comes back
    EXPECT_EQ(state().generationState, GenerationState::generating);
    EXPECT_FALSE(state().aiLandingPageId.has_value());
    tick(2);
    const auto ids = statusJobIds();
    ASSERT_EQ(ids.size(), oldReads + 3);
    for (std::size_t i = oldReads; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], "alj6501");
    tick();
    EXPECT_TRUE(reaches(GenerationState::completed));
    EXPECT_EQ(state().aiLandingPageId, QStringLiteral("lp-ai-alj6501"));
}

TEST_F(LandingWizardAiTest, AFinishedPageThatCannotBeFetchedOffersARetry)
{
    startJob();
    tick();
    ASSERT_TRUE(reaches(GenerationState::completed));
    showStep(buildAiGenerateStep);
    server().script("GET", "/product_landing_pages/lp-ai-alj6500",
                    selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    run->openGeneratedPage();
    run->openGeneratedPage();  // a second click while the fetch runs
    ASSERT_TRUE(waitFor([&] { return !shown("aiOpenError").isEmpty(); }));
    EXPECT_EQ(shown("aiOpenError"), QStringLiteral("Could not open the page"));
    EXPECT_TRUE(snackText().contains(QStringLiteral("Could not open the page")));
    EXPECT_FALSE(snackText().contains(QStringLiteral("Generation failed")));
    EXPECT_EQ(server().requests("GET", "/product_landing_pages/lp-ai-alj6500").size(), 1u);
    EXPECT_EQ(wizard->pops, 0);
    EXPECT_EQ(state().generationState, GenerationState::completed);
    shot(QStringLiteral("landing_wizard_ai_open_failed_en"));

    click(find<QPushButton>(QStringLiteral("aiOpenRetry")));
    ASSERT_TRUE(waitFor([&] { return !wizard->pushedEditors.empty(); }));
    EXPECT_EQ(wizard->pushedEditors[0].first.id, "lp-ai-alj6500");
}

// The AI Plus step, the AI confirm step and the three ends of the generate
// step, in each language ($SCREENSHOT_DIR).
TEST_F(LandingWizardAiTest, GalleryScreenshots)
{
    const struct {
        Language language;
        const char* suffix;
    } languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& l : languages) {
        openWizard(l.language);
        const QString suffix = QString::fromLatin1(l.suffix);
        state().aiPlusRows = defaultAiPlusLandingSectionRows();
        state().aiPlusRows[2].enabled = false;
        showStep(buildAiPlusStructureStep);
        shot(QStringLiteral("landing_wizard_ai_plus_") + suffix);

        state().name = QStringLiteral("Caftan Aïd");
        state().selectedProduct = demoProduct();
        state().composerDocument->setPlainText(QStringLiteral("Warm colours, a short FAQ"));
        state().composerAttachments = {wizardAttachment(AttachmentKind::url, "https://shop.example", "Shop")};
        showStep(buildAiConfirmStep);
        shot(QStringLiteral("landing_wizard_ai_confirm_") + suffix);

        state().generationState = GenerationState::generating;
        showStep(buildAiGenerateStep);
        shot(QStringLiteral("landing_wizard_ai_generating_") + suffix);
        state().generationState = GenerationState::failed;
        state().generationError = texts().productLandingPageWizard().stepAiGenerate().generationFailed();
        showStep(buildAiGenerateStep);
        shot(QStringLiteral("landing_wizard_ai_failed_") + suffix);
        state().generationState = GenerationState::completed;
        showStep(buildAiGenerateStep);
        shot(QStringLiteral("landing_wizard_ai_finished_") + suffix);
    }
}

}  // namespace
}  // namespace selvo::ui::landing_wizard
