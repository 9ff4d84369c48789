#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_canvas.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_chrome.h"
#include "selvo_deroruda/src/catalogue/image_editor/open_image_editor.h"
#include "selvo_deroruda/src/catalogue/image_editor/tests/editor_test_env.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "testing/locale_texts.h"
#include "testing/stand_in/logged_parts.h"

#include <QSignalSpy>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QToolButton>

namespace selvo::ui::image_editor {
namespace {

using selvo::testing::Answer;
using testing::kSourceUrl;

class EditorFrame : public testing::EditorFixture {
public:
    // Opens the editor on the source; the PNG of each Done lands in `edited`.
    void openEditor(std::optional<QString> aspect = QStringLiteral("16:9"))
    {
        task.emplace(openImageEditor(window.get(), kSourceUrl, aspect, [this](QByteArray png) { edited << png; },
                                     [this](ImageEditorPage*, std::optional<QString>) { ++picks; },
                                     QStringLiteral("s1"), sdkImageEditorCalls()));
        openUp();
        ASSERT_NE(page(), nullptr);
        ASSERT_TRUE(page()->hasImage());
    }
    template <typename T>
    [[nodiscard]] T* inPage(const QString& name) const
    {
        return page()->findChild<T*>(name);
    }
    [[nodiscard]] QLineEdit* prompt() const { return inPage<QLineEdit>(QStringLiteral("aiToolbarPrompt")); }

    std::optional<QCoro::Task<>> task;
    QList<QByteArray> edited;
    int picks = 0;
};

TEST_F(EditorFrame, DoneHandsOverThePngOnceAndClosingCallsNothing)
{
    openEditor();
    page()->model()->setAspect(AspectChoice::r16x9);
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-done-btn")));
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-done-btn")));
    advance(400);
    ASSERT_EQ(edited.size(), 1);
    QImage out;
    ASSERT_TRUE(out.loadFromData(edited.front(), "PNG"));
    EXPECT_EQ(out.size(), QSize(1600, 900));
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(task->isReady());

    // unchanged: closes at once; changed: asks, and Cancel keeps it open
    openEditor();
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-close-btn")));
    advance(400);
    EXPECT_EQ(page(), nullptr);
    openEditor();
    page()->model()->rotate();
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-close-btn")));
    click(inPage<QWidget>(QStringLiteral("editorCloseCancel")));
    advance(400);
    ASSERT_NE(page(), nullptr);
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-close-btn")));
    click(inPage<QWidget>(QStringLiteral("editorCloseConfirm")));
    advance(400);
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(task->isReady());
    EXPECT_EQ(edited.size(), 1);
}

// The close question takes the keys while it shows: the editor's own keys do
// not reach the picture under it, Escape cancels and gives the focus back to
// Close, Enter confirms.
TEST_F(EditorFrame, TheCloseQuestionAnswersEscapeAndEnter)
{
    openEditor();
    page()->model()->rotate();
    auto* close = inPage<QToolButton>(QStringLiteral("frosted-glass-close-btn"));
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Space);
    advance(200);
    // Guarded: the answered question deletes itself.
    const QPointer<QWidget> question = inPage<QWidget>(QStringLiteral("editorCloseQuestion"));
    ASSERT_NE(question.data(), nullptr);
    ASSERT_TRUE(question->isVisible());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == question || question->isAncestorOf(focused)) << focused->objectName().toStdString();
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(page()->model()->hasChanges());
    QTest::keyClick(focused, Qt::Key_Escape);
    advance(200);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(question && question->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), close);

    QTest::keyClick(close, Qt::Key_Space);
    advance(200);
    ASSERT_NE(inPage<QWidget>(QStringLiteral("editorCloseQuestion")), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    advance(400);
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(task->isReady());
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(EditorFrame, ThePromptGoesOutAsOneMultipartRequest)
{
    openEditor();
    page()->model()->addLayer(Layer{.content = EmojiContent{.emoji = QStringLiteral("🙂")}});
    QWidget* before = QApplication::focusWidget();
    prompt()->setText(QStringLiteral("   "));
    click(inPage<QToolButton>(QStringLiteral("aiToolbarSend")));
    QTest::qWait(50);
    EXPECT_TRUE(server->requests("POST", "/actions/editOrGenerateSimpleImage").empty());
    EXPECT_EQ(QApplication::focusWidget(), before);

    const QString newUrl = QStringLiteral("http://pictures.test/new.png");
    images->insertImage(newUrl, testing::solid(800, 600, Qt::yellow));
    Answer answer = Answer::json(200, {{"success", true}, {"message", "ok"}, {"imageUrl", newUrl.toStdString()}});
    answer.delay = std::chrono::milliseconds(300);
    server->script("POST", "/actions/editOrGenerateSimpleImage", answer, 1);
    prompt()->setText(QStringLiteral("enlever le fond "));
    QTest::keyClick(prompt(), Qt::Key_Return);
    ASSERT_TRUE(ui::testing::waitUntil(
        [&] { return !server->requests("POST", "/actions/editOrGenerateSimpleImage").empty(); }));
    EXPECT_TRUE(prompt()->isReadOnly());
    EXPECT_FALSE(inPage<QToolButton>(QStringLiteral("aiToolbarSend"))->isEnabled());
    QTest::keyClick(prompt(), Qt::Key_Return);  // ignored while generating
    ASSERT_TRUE(ui::testing::waitUntil([&] { return !prompt()->isReadOnly(); }));
    settle();

    const auto sent = server->requests("POST", "/actions/editOrGenerateSimpleImage");
    ASSERT_EQ(sent.size(), 1u);
    const auto parts = selvo::testing::loggedParts(sent[0].body);
    auto value = [&](const std::string& name) { return selvo::testing::loggedPart(sent[0].body, name).data; };
    EXPECT_EQ(value("storeId"), "s1");
    EXPECT_EQ(value("prompt"), "enlever le fond");
    EXPECT_EQ(value("aspectRatio"), "16:9");
    EXPECT_EQ(value("resolution"), "MEDIA_RESOLUTION_MEDIUM");
    const auto file = selvo::testing::loggedPart(sent[0].body, "imageFile");
    EXPECT_EQ(file.fileName.rfind("image_", 0), 0u);
    EXPECT_TRUE(QString::fromStdString(file.fileName).endsWith(QStringLiteral(".png")));
    EXPECT_EQ(file.contentType, "image/png");

    EXPECT_TRUE(prompt()->text().isEmpty());
    EXPECT_TRUE(prompt()->hasFocus());
    EXPECT_EQ(page()->model()->background().size(), QSize(800, 600));
    EXPECT_EQ(page()->model()->layers().size(), 1u);
    page()->undo();
    EXPECT_EQ(page()->model()->background().size(), QSize(1600, 1600));
    EXPECT_EQ(page()->model()->layers().size(), 1u);
}

// A refused edit shows the server's words; one whose answer was lost may have
// been made (and charged), and says so, never as a failure. Both keep the prompt.
TEST_F(EditorFrame, ARefusedOrLostEditSaysSoAndKeepsThePrompt)
{
    const struct {
        const char* name;
        bool lost;
        QString told;
    } cases[] = {
        {"refused", false, QStringLiteral("Solde insuffisant")},
        {"its answer lost", true,
         QStringLiteral("No answer came back: this may have gone through. Check before sending it again.")},
    };
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        if (c.lost)
            server->loseAnswers("POST", "/actions/editOrGenerateSimpleImage");
        else
            server->script("POST", "/actions/editOrGenerateSimpleImage",
                           Answer::json(200, {{"success", false}, {"message", "Solde insuffisant"}}), 1);
        prompt()->setText(QStringLiteral("ciel bleu"));
        click(inPage<QToolButton>(QStringLiteral("aiToolbarSend")));
        EXPECT_TRUE(ui::testing::waitUntil([&] { return snackText().contains(c.told); })) << snackText().toStdString();
        EXPECT_EQ(server->requests("POST", "/actions/editOrGenerateSimpleImage").size(), 1u);
        EXPECT_EQ(prompt()->text(), QStringLiteral("ciel bleu"));
        EXPECT_FALSE(prompt()->isReadOnly());
        EXPECT_TRUE(prompt()->hasFocus());
        EXPECT_FALSE(page()->canUndo());
        EXPECT_EQ(page()->model()->background().size(), QSize(1600, 1600));
        while (scope->snackBars()->current()) {  // the next row's bar shows at once
            scope->snackBars()->current()->startExit();
            advance(400);
        }
    }
}

// A picture that cannot be read says so in the merchant's language.
TEST_F(EditorFrame, APictureThatCannotBeReadSaysSoInTheLanguageShown)
{
    task.emplace(openImageEditorOnBytes(window.get(), QByteArray("not a picture"), std::nullopt, [](QByteArray) {},
                                        {}, QStringLiteral("s1"), sdkImageEditorCalls()));
    openUp();
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->hasImage());
    for (const Language language : {Language::fr, Language::ar, Language::en}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        EXPECT_EQ(page()->statusText(), selvo::testing::textsIn(language).app().media().imageEditor().couldNotLoadImage())
            << int(language);
    }
    EXPECT_EQ(page()->statusText(), QStringLiteral("Could not load the image"));
}

TEST_F(EditorFrame, AnAnswerAfterThePageClosedChangesNothing)
{
    openEditor();
    Answer answer = Answer::json(200, {{"success", true}, {"imageUrl", "http://pictures.test/late.png"}});
    answer.delay = std::chrono::milliseconds(300);
    server->script("POST", "/actions/editOrGenerateSimpleImage", answer, 1);
    prompt()->setText(QStringLiteral("fond blanc"));
    QTest::keyClick(prompt(), Qt::Key_Return);
    ASSERT_TRUE(ui::testing::waitUntil(
        [&] { return !server->requests("POST", "/actions/editOrGenerateSimpleImage").empty(); }));
    page()->closeEditor();  // nothing changed yet: closes at once
    advance(400);
    EXPECT_EQ(page(), nullptr);
    QTest::qWait(500);
    settle();
    EXPECT_TRUE(task->isReady());
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_TRUE(images->fetched.isEmpty());  // the late picture is never fetched
}

TEST_F(EditorFrame, TheBottomBarHoldsItsEightActionsAndFollowsTheHistory)
{
    openEditor();
    auto* bar = page()->findChild<CustomFrostedGlassActionBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList tips, labels;
    for (QToolButton* action : bar->actions())
        tips << action->toolTip();
    EXPECT_EQ(tips, (QStringList{"Paint", "Text", "Crop / Rotate", "Tune", "Filter", "Blur", "Stickers",
                                 "Choose an image"}));
    EXPECT_EQ(bar->actions()[6]->objectName(), QStringLiteral("whatsapp-open-sticker-editor-btn"));
    for (int w : {511, 512, 513})
        EXPECT_EQ(CustomFrostedGlassActionBar::showsLabels(w), w >= 512) << w;
    window->resize(bar->width() - bar->stripWidth() + 511, 720);
    settle();
    EXPECT_FALSE(bar->labelsShown());
    window->resize(bar->width() - bar->stripWidth() + 512, 720);
    settle();
    EXPECT_TRUE(bar->labelsShown());

    auto* undo = inPage<QToolButton>(QStringLiteral("editorUndo"));
    auto* redo = inPage<QToolButton>(QStringLiteral("editorRedo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    click(undo);
    EXPECT_TRUE(page()->model()->layers().empty());
    page()->model()->addLayer(Layer{.content = EmojiContent{.emoji = QStringLiteral("⭐")}});
    EXPECT_TRUE(undo->isEnabled());
    click(undo);
    EXPECT_TRUE(page()->model()->layers().empty());
    EXPECT_TRUE(redo->isEnabled());

    click(bar->actions()[7]);
    EXPECT_EQ(picks, 1);
    auto* toolbar = inPage<AiImageToolbarWidget>(QStringLiteral("aiImageToolbar"));
    click(bar->actions()[4]);
    EXPECT_EQ(page()->tool(), EditorTool::filter);
    EXPECT_TRUE(bar->bottomBar()->isHidden());
    EXPECT_FALSE(bar->topBar()->isHidden());
    EXPECT_FALSE(toolbar->isHidden());  // fading out
    advance(250);
    EXPECT_TRUE(toolbar->isHidden());
    click(inPage<QToolButton>(QStringLiteral("toolClose")));
    EXPECT_FALSE(toolbar->isHidden());
}

// A tool page opened from the keyboard: Escape, Close and Done each close it and
// give the focus back to the bottom bar's action that opened it.
TEST_F(EditorFrame, AToolPageClosedGivesTheFocusBackToItsAction)
{
    openEditor();
    const struct {
        const char* action;
        const char* closer;  // empty: Escape
    } cases[] = {{"editorActionCrop", ""}, {"editorActionTune", "toolClose"}, {"editorActionFilter", "toolDone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto* action = inPage<QToolButton>(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr);
        action->setFocus(Qt::TabFocusReason);
        QTest::keyClick(action, Qt::Key_Space);
        advance(200);
        ASSERT_TRUE(page()->isToolOpen());
        QWidget* focused = QApplication::focusWidget();
        if (*c.closer) {
            auto* closer = inPage<QToolButton>(QString::fromLatin1(c.closer));
            ASSERT_NE(closer, nullptr);
            closer->setFocus(Qt::TabFocusReason);
            QTest::keyClick(closer, Qt::Key_Space);
        } else {
            QTest::keyClick(focused ? focused : page(), Qt::Key_Escape);
        }
        advance(300);
        EXPECT_FALSE(page()->isToolOpen());
        ASSERT_TRUE(ui::testing::waitUntil([&] { return QApplication::focusWidget() == action; }, 1000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

TEST_F(EditorFrame, TheAiToolbarTurnsCompactBelow520)
{
    AiToolbarModel model;
    for (int width : {519, 520}) {
        AiImageToolbarWidget toolbar(&model, {}, window.get());
        toolbar.placeIn(QRect(0, 0, width + 32, 700));
        toolbar.show();
        settle();
        EXPECT_EQ(toolbar.isCompact(), width < 520) << width;
        EXPECT_EQ(toolbar.positionToggles().size(), width < 520 ? 2 : 1) << width;
        if (width >= 520) {
            EXPECT_EQ(toolbar.width(), 400);
        }
        const QRect bottom = toolbar.geometry();
        toolbar.positionToggles().front()->click();
        advance(300);
        EXPECT_TRUE(model.atTop());
        EXPECT_EQ(toolbar.y(), 100);
        EXPECT_EQ(bottom.bottom() + 1, 700 - 100);
        model.setAtTop(false);
        advance(300);
    }
}

TEST_F(EditorFrame, ToolPagesApplyOnDoneAndLeaveThePictureOnClose)
{
    openEditor();
    click(inPage<QToolButton>(QStringLiteral("editorActionCrop")));
    click(inPage<QToolButton>(QStringLiteral("cropRatio_16*9")));
    EXPECT_EQ(page()->model()->crop(), CropState{});  // not yet
    click(inPage<QToolButton>(QStringLiteral("toolDone")));
    EXPECT_EQ(displayedSize(page()->model()->document()), QSize(1600, 900));

    click(inPage<QToolButton>(QStringLiteral("editorActionBlur")));
    inPage<QSlider>(QStringLiteral("blurSlider"))->setValue(50);
    click(inPage<QToolButton>(QStringLiteral("toolClose")));
    EXPECT_EQ(page()->model()->adjustments().blur, 0.0);
    click(inPage<QToolButton>(QStringLiteral("editorActionBlur")));
    inPage<QSlider>(QStringLiteral("blurSlider"))->setValue(25);
    click(inPage<QToolButton>(QStringLiteral("toolDone")));
    EXPECT_EQ(page()->model()->adjustments().blur, 2.5);

    // paint: freehand first; a drag is one stroke; close drops the page's strokes
    click(inPage<QToolButton>(QStringLiteral("editorActionPaint")));
    EXPECT_EQ(page()->canvas()->paintMode(), PaintMode::freehand);
    QWidget* canvas = page()->canvas();
    const QPoint from = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(canvas, from + QPoint(i * 20, i * 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(100, 25));
    ASSERT_EQ(page()->model()->layers().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Stroke>(page()->model()->layers()[0]->content));
    click(inPage<QToolButton>(QStringLiteral("toolClose")));
    EXPECT_TRUE(page()->model()->layers().empty());
    EXPECT_EQ(page()->model()->adjustments().blur, 2.5);
}

// The text tool: Enter adds the typed text as Done does; a double click on the
// text opens it again, and a change replaces that layer, an emptied field removes it.
TEST_F(EditorFrame, TheTextToolAddsOnEnterAndEditsTheLayerItOpenedOn)
{
    openEditor();
    auto textOf = [this](std::size_t at) {
        const auto& layers = page()->model()->layers();
        const auto* text = at < layers.size() ? std::get_if<TextContent>(&layers[at]->content) : nullptr;
        return text ? text->text : QStringLiteral("<none>");
    };
    click(inPage<QToolButton>(QStringLiteral("editorActionText")));
    auto* field = inPage<QLineEdit>(QStringLiteral("textToolField"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(field, QStringLiteral("Sale"));
    QTest::keyClick(field, Qt::Key_Return);
    advance(300);
    EXPECT_FALSE(page()->isToolOpen());
    ASSERT_EQ(page()->model()->layers().size(), 1u);
    EXPECT_EQ(textOf(0), QStringLiteral("Sale"));
    const double size = std::get<TextContent>(page()->model()->layers()[0]->content).fontSize;

    QWidget* canvas = page()->canvas();
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    advance(300);
    ASSERT_TRUE(page()->isToolOpen());
    field = inPage<QLineEdit>(QStringLiteral("textToolField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Sale"));
    field->setText(QStringLiteral("Sale -20%"));
    click(inPage<QToolButton>(QStringLiteral("toolDone")));
    ASSERT_EQ(page()->model()->layers().size(), 1u);
    EXPECT_EQ(textOf(0), QStringLiteral("Sale -20%"));
    EXPECT_DOUBLE_EQ(std::get<TextContent>(page()->model()->layers()[0]->content).fontSize, size);

    QTest::mouseDClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    advance(300);
    field = inPage<QLineEdit>(QStringLiteral("textToolField"));
    ASSERT_NE(field, nullptr);
    field->clear();
    click(inPage<QToolButton>(QStringLiteral("toolDone")));
    EXPECT_TRUE(page()->model()->layers().empty());
    page()->undo();
    EXPECT_EQ(textOf(0), QStringLiteral("Sale -20%"));
}

TEST_F(EditorFrame, TheSingleImageFieldUploadsTheFinishedPictureAsImagePng)
{
    auto* stores = scope->addHolder(new ReraviriStoresBloc);
    Store store;
    store.id = "s1";
    selvo::testing::runTask(stores->run(reraviri_stores_event::Set{store}));
    scope->addHolder<ImageEditor>(new AppImageEditor(sdkImageEditorCalls()));
    server->script("POST", "/services/storage/upload", Answer::json(200, {{"url", "http://files.test/new.png"}}), 1);
    ImageFieldOptions options;
    options.initialUrl = kSourceUrl;
    auto* field = new ImagePickerAndUploader(options, window.get());
    QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
    field->show();
    settle();
    click(field->card()->findChild<QWidget*>(QStringLiteral("uploaderEdit")));
    openUp();
    ASSERT_NE(page(), nullptr);
    page()->model()->setAspect(AspectChoice::r1x1);
    click(inPage<QToolButton>(QStringLiteral("frosted-glass-done-btn")));
    ASSERT_TRUE(ui::testing::waitUntil([&] { return uploaded.count() == 1; }));
    EXPECT_EQ(uploaded.front().front().toString(), QStringLiteral("http://files.test/new.png"));
    const auto sent = server->requests("POST", "/services/storage/upload");
    ASSERT_EQ(sent.size(), 1u);
    const auto file = selvo::testing::loggedPart(sent[0].body, "file");
    EXPECT_EQ(file.fileName, "image.png");
    EXPECT_EQ(file.data.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace selvo::ui::image_editor
