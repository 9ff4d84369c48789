#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <QSignalSpy>
#include <QTest>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace selvo::code_editor {
namespace {

using selvo::testing::waitUntil;
using ui::Language;
using testing::FakeMonacoPage;
using testing::FakePages;

class EditorViewTest : public ui::testing::KitFixture {
protected:
    MonacoEditor* addEditor(MonacoController* controller)
    {
        auto* editor = new MonacoEditor(controller, window.get());
        editor->setGeometry(0, 0, 400, 300);
        editor->show();
        return editor;
    }
    [[nodiscard]] static QString shownText(MonacoEditor* editor)
    {
        QWidget* current = static_cast<QStackedLayout*>(editor->layout())->currentWidget();
        if (!current)
            return {};
        if (auto* label = qobject_cast<QLabel*>(current))
            return label->text();
        for (const char* name : {"monacoEditorLoadingLine", "monacoEditorError"})
            if (auto* label = current->findChild<QLabel*>(QString::fromLatin1(name)))
                return label->text();
        return {};
    }
    FakePages pages;
    MonacoController controller{QStringLiteral("{\"a\":1}"), QStringLiteral("json"), MonacoEditorOptions{},
                                QStringLiteral("vs")};
};

TEST_F(EditorViewTest, MakesAnEditorWithTheControllersOptionsAndAttachesIt)
{
    pages.prepare = &FakePages::answering;
    MonacoEditor* editor = addEditor(&controller);
    EXPECT_EQ(shownText(editor), QStringLiteral("Loading editor…"));
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached(); }));
    EXPECT_EQ(controller.editorId(), QString("e-1"));
    const Json create = pages.last()->calls().at(0);
    EXPECT_EQ(create["method"], Json("editor.create"));
    EXPECT_EQ(create["args"]["containerId"], Json("monaco-root"));
    EXPECT_EQ(create["args"]["options"], controller.buildCreateOptions());
    EXPECT_FALSE(editor->errorText());

    // The view's end detaches the controller and drops the editor and the bridge.
    QPointer<NativeMonacoBridge> bridge = editor->bridge();
    delete editor;
    EXPECT_FALSE(controller.isAttached());
    EXPECT_TRUE(bridge.isNull());
    EXPECT_EQ(FakeMonacoPage::methodsOf(*pages.journals.back()).last(), "editor.dispose");
}

TEST_F(EditorViewTest, AControllerWithAModelAsksForItAtAnAddressOfItsOwn)
{
    pages.prepare = &FakePages::answering;
    // Without a model the page makes an unnamed one.
    addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached(); }));
    EXPECT_FALSE(pages.last()->calls().at(0)["args"].contains("model"));

    // Component code returns JSX: a .tsx model, with the compiler keeping JSX as written.
    std::vector<std::unique_ptr<MonacoController>> tsx;
    std::vector<Json> models;
    for (int i = 0; i < 2; ++i) {
        tsx.push_back(std::make_unique<MonacoController>(QStringLiteral("export default () => <section/>;"),
                                                         QStringLiteral("typescript"), MonacoEditorOptions{},
                                                         QStringLiteral("vs")));
        tsx.back()->setModel(typescriptJsxModel());
        addEditor(tsx.back().get());
        ASSERT_TRUE(waitUntil([&] { return tsx.back()->isAttached(); }));
        const Json create = pages.last()->calls().at(0);
        EXPECT_EQ(create["args"]["options"]["value"], Json("export default () => <section/>;"));
        models.push_back(create["args"]["model"]);
    }
    for (const Json& model : models) {
        ASSERT_TRUE(model.isObject()) << model.dump();
        const std::string uri = model["uri"]->get<std::string>();
        EXPECT_TRUE(uri.starts_with("file:///selvo/") && uri.ends_with("/component.tsx")) << uri;
        EXPECT_EQ(model["language"], Json("typescript"));
        EXPECT_EQ(model["compilerOptions"], Json::parse(R"({"jsx":"preserve"})"));
    }
    EXPECT_NE(models[0]["uri"], models[1]["uri"]);  // two editors on one page never share a model
}

TEST_F(EditorViewTest, APageThatStaysSilentShowsAnErrorLineAfterFifteenSeconds)
{
    MonacoEditor* editor = addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return editor->bridge() != nullptr; }));
    advance(14000);
    EXPECT_EQ(shownText(editor), QStringLiteral("Loading editor…"));
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
    EXPECT_EQ(shownText(editor), QStringLiteral("The editor could not start: the code can be edited below as plain text."));
    EXPECT_TRUE(editor->errorText()->contains("did not become ready within 15 s"));
    EXPECT_FALSE(controller.isAttached());
}

TEST_F(EditorViewTest, NoReplyToEditorCreateShowsTheErrorLineToo)
{
    pages.prepare = [](FakeMonacoPage& page) {
        QMetaObject::invokeMethod(&page, [p = &page] { p->ready(); }, Qt::QueuedConnection);
    };
    MonacoEditor* editor = addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return pages.last() && pages.last()->scripts.size() == 1; }));
    advance(15000);
    ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
    EXPECT_TRUE(editor->errorText()->contains("editor.create"));
    EXPECT_FALSE(controller.isAttached());
}

TEST_F(EditorViewTest, WithoutAWebViewTheErrorLineShows)
{
    NativeMonacoBridge::setPageFactory({});
    MonacoEditor* editor = addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
    EXPECT_EQ(*editor->errorText(), "no web view is available on this platform");
}

// The plain code box draws in the page's own code font wherever the page's
// files are packaged, Windows too (where Qt reads no WOFF2).
TEST_F(EditorViewTest, ThePlainBoxDrawsInThePagesCodeFont)
{
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/fonts/jetbrains-mono-latin-400-normal.woff2")))
        GTEST_SKIP() << "editor files were not fetched";
    NativeMonacoBridge::setPageFactory({});
    MonacoEditorOptions options;
    options.fontFamily = QStringLiteral("JetBrains Mono");
    MonacoController coded{QStringLiteral("{}"), QStringLiteral("json"), options, QStringLiteral("vs")};
    MonacoEditor* editor = addEditor(&coded);
    auto* box = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QFontInfo(box->font()).family().toStdString(), "JetBrains Mono");
}

TEST_F(EditorViewTest, AWebEngineThatFailsLeavesTheErrorLineOverAPlainBoxWithTheText)
{
    const auto plainOf = [](MonacoEditor* editor) { return editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPlain")); };
    // The factory throws (the web engine refused to start): nothing else goes down.
    NativeMonacoBridge::setPageFactory([]() -> std::unique_ptr<MonacoPage> {
        throw std::runtime_error("no sandbox");
    });
    MonacoEditor* refused = addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return refused->errorText().has_value(); }));
    EXPECT_TRUE(refused->errorText()->contains("the web view could not be created: no sandbox"));
    EXPECT_FALSE(shownText(refused).contains(QStringLiteral("no sandbox")));
    ASSERT_NE(plainOf(refused), nullptr);
    EXPECT_TRUE(plainOf(refused)->isVisible());
    EXPECT_EQ(plainOf(refused)->toPlainText(), "{\"a\":1}");
    QSignalSpy changed(&controller, &MonacoController::contentChanged);
    plainOf(refused)->setPlainText(QStringLiteral("{\"a\":2}"));
    EXPECT_EQ(controller.value(), "{\"a\":2}");
    EXPECT_EQ(changed.count(), 1);
    delete refused;

    // A page whose process ends after its editor came up: the text typed so far stays.
    MonacoController typed{QStringLiteral("x"), QStringLiteral("json"), MonacoEditorOptions{}, QStringLiteral("vs")};
    FakePages again;
    again.prepare = &FakePages::answering;
    MonacoEditor* editor = addEditor(&typed);
    ASSERT_TRUE(waitUntil([&] { return typed.isAttached(); }));
    again.last()->event("editor.contentChange", Json::object({{"editorId", "e-1"}, {"value", "typed"}}));
    ASSERT_TRUE(waitUntil([&] { return typed.value() == "typed"; }));
    emit again.last()->failed(QStringLiteral("the editor page's process ended (code 9)"));
    ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
    EXPECT_EQ(plainOf(editor)->toPlainText(), "typed");
    EXPECT_THROW(selvo::testing::runTask(editor->bridge()->invoke(QStringLiteral("editor.focus"))), MonacoBridgeException);
}

// The error line reads in the window's language, also when it changes after
// the line showed; the page's reason (the program's, in English) goes to the
// log only, and the loading line is the same in every language.
TEST_F(EditorViewTest, TheErrorLineReadsInTheWindowsLanguage)
{
    const std::map<Language, QString> lines{
        {Language::ar, QStringLiteral("تعذّر تشغيل المحرر: يمكن تعديل الشيفرة أدناه كنص عادي.")},
        {Language::fr, QStringLiteral("L'éditeur n'a pas pu démarrer : le code peut être modifié ci-dessous en texte brut.")},
        {Language::en, QStringLiteral("The editor could not start: the code can be edited below as plain text.")},
    };
    const std::pair<Language, Language> cases[] = {
        {Language::ar, Language::fr}, {Language::fr, Language::en}, {Language::en, Language::ar}};
    for (const auto& [opened, chosen] : cases) {
        SCOPED_TRACE(int(opened));
        open(800, 600, opened);
        NativeMonacoBridge::setPageFactory([]() -> std::unique_ptr<MonacoPage> { throw std::runtime_error("no sandbox"); });
        MonacoController own{QStringLiteral("x"), QStringLiteral("json"), MonacoEditorOptions{}, QStringLiteral("vs")};
        MonacoEditor* editor = addEditor(&own);
        ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
        EXPECT_EQ(shownText(editor), lines.at(opened));
        EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("monacoEditorLoadingLine"))->text(), QStringLiteral("Loading editor…"));
        selvo::testing::runTask(scope->setLanguage(chosen));
        EXPECT_TRUE(waitUntil([&, chosen = chosen] { return shownText(editor) == lines.at(chosen); })) << shownText(editor).toStdString();
        delete editor;
    }
}

// Records what reaches it, in order, beside the test's own marks.
class Journal final : public QObject {
public:
    std::vector<std::string> events;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && std::find(events.begin(), events.end(), "painted") == events.end())
            events.emplace_back("painted");
        return false;
    }
};

// A page's view that counts the input it takes.
class InputTaker final : public QWidget {
public:
    int wheels = 0;
    int keys = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

TEST_F(EditorViewTest, TheLoadingStateShowsBeforeTheWebViewIsMadeAndWhatIsTypedMeanwhileIsCarriedIntoIt)
{
    Journal journal;
    QPointer<FakeMonacoPage> page;
    QPointer<InputTaker> view;
    pages.prepare = [&](FakeMonacoPage& made) {
        journal.events.emplace_back("page made");
        made.responder = [](const Json& call) -> std::optional<Json> {
            return call["method"] == Json("editor.create") ? std::optional<Json>(Json("e-1")) : Json();
        };
        view = new InputTaker;
        view->setFocusPolicy(Qt::StrongFocus);
        made.shown = view;
        page = &made;  // ready only when the test says
    };
    auto* editor = new MonacoEditor(&controller, window.get());
    auto* loading = editor->findChild<QWidget*>(QStringLiteral("monacoEditorLoading"));
    ASSERT_NE(loading, nullptr);
    loading->installEventFilter(&journal);
    editor->setGeometry(0, 0, 400, 300);
    editor->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(shownText(editor), QStringLiteral("Loading editor…"));
    ASSERT_TRUE(waitUntil([&] { return page && view; }));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"painted", "page made"}));

    // The web view is laid out under the loading state and takes no input; the
    // text shows in a box that takes typing at once, into the controller.
    auto* preview = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(editor->isLoading());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isReadOnly());
    EXPECT_EQ(preview->toPlainText(), "{\"a\":1}");
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isEnabled());
    preview->setFocus();
    ASSERT_TRUE(waitUntil([&] { return preview->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    view->setFocus();  // refused while disabled
    QTest::keyClicks(view, QStringLiteral("typed"));
    EXPECT_EQ(view->keys, 0);
    EXPECT_EQ(controller.value(), "{\"a\":1}\nb");
    EXPECT_FALSE(controller.isAttached());

    // Ready: the page's editor is made from the text typed, its cursor where typing
    // stopped, and the page takes the loading state's place and its focus.
    preview->setFocus();
    ASSERT_TRUE(waitUntil([&] { return preview->hasFocus(); }));
    QTest::keyClick(preview, Qt::Key_Left, Qt::ShiftModifier);  // the selection keeps its direction
    page->ready();
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached(); }));
    EXPECT_EQ(page->calls().at(0)["args"]["options"]["value"], Json("{\"a\":1}\nb"));
    ASSERT_GE(page->calls().size(), 2u);
    EXPECT_EQ(page->calls().at(1)["method"], Json("editor.takeOver"));
    EXPECT_EQ(page->calls().at(1)["args"]["selection"],
              Json::object({{"anchorLine", 2}, {"anchorColumn", 2}, {"line", 2}, {"column", 1}}));
    EXPECT_EQ(page->calls().at(1)["args"]["focus"], Json(true));
    EXPECT_FALSE(editor->isLoading());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(editor->findChild<QWidget*>(QStringLiteral("monacoEditorLoadingIndicator"))->isVisible());
    ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
    QTest::keyClicks(view, QStringLiteral("x"));
    EXPECT_EQ(view->keys, 1);
}

// The page's editor as the view sees it: its text from "editor.create" and
// "editor.takeOver", "editor.getValue" answered with it; while `hold` is set
// a hand-over stays unanswered until the test replies.
struct PageEditor {
    QString text;
    bool focused = false;
    bool hold = false;
    QStringList held;  // the call ids of hand-overs not answered yet
    int handOvers = 0;

    void serve(FakeMonacoPage& page)
    {
        page.responder = [this](const Json& call) -> std::optional<Json> {
            const Json& args = call["args"];
            const std::string method = call["method"]->get<std::string>();
            if (method == "editor.create") {
                text = QString::fromStdString(args["options"]["value"]->get<std::string>());
                return Json("e-1");
            }
            if (method == "editor.takeOver") {
                ++handOvers;
                if (args["value"].isString())
                    text = QString::fromStdString(args["value"]->get<std::string>());
                focused = args["focus"] == Json(true);
                if (hold) {
                    held << QString::fromStdString(call["callId"]->get<std::string>());
                    return std::nullopt;
                }
                return Json();
            }
            if (method == "editor.getValue")
                return Json(text.toStdString());
            return Json();
        };
    }
};

// What is typed into the box before the page's editor is there, and while it
// takes over, reaches the page's editor; Apply, Save and leaving the field
// take the box's text until then and the page's after; the focus goes with
// the typing into the page, without a ring.
TEST_F(EditorViewTest, TypingBeforeAndDuringTheSwapIsTakenAndCarriedIntoThePage)
{
    enum class Stage { beforeReady, duringSwap };
    enum class Taker { apply, save, focusOut };
    struct Case {
        const char* name;
        Stage stage;
        Taker taker;
    };
    const Case cases[] = {
        {"apply before ready", Stage::beforeReady, Taker::apply},
        {"save before ready", Stage::beforeReady, Taker::save},
        {"focus-out before ready", Stage::beforeReady, Taker::focusOut},
        {"apply while the page takes over", Stage::duringSwap, Taker::apply},
        {"save while the page takes over", Stage::duringSwap, Taker::save},
        {"focus-out while the page takes over", Stage::duringSwap, Taker::focusOut},
    };
    auto* other = new QLineEdit(window.get());
    other->setObjectName(QStringLiteral("elsewhere"));
    other->setGeometry(0, 320, 200, 30);
    other->show();
    QApplication::setActiveWindow(window.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonacoController typed{QStringLiteral("{\"a\":1}"), QStringLiteral("json"), MonacoEditorOptions{},
                               QStringLiteral("vs")};
        PageEditor pageEditor;
        QPointer<FakeMonacoPage> page;
        QPointer<InputTaker> view;
        FakePages fakes;
        fakes.prepare = [&](FakeMonacoPage& made) {
            pageEditor.serve(made);
            view = new InputTaker;
            view->setFocusPolicy(Qt::StrongFocus);
            made.shown = view;
            page = &made;
        };
        MonacoEditor* editor = addEditor(&typed);
        auto* preview = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
        editor->setFocus(Qt::MouseFocusReason);  // the click that opened it lands in the box
        ASSERT_TRUE(waitUntil([&] { return page && preview->hasFocus(); }));
        QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(preview, QStringLiteral(",b"));
        const auto take = [&]() -> QString {
            switch (c.taker) {
            case Taker::apply:
                return selvo::testing::runTask(typed.currentValue());
            case Taker::save:
                selvo::testing::runTask(takeCurrentTexts(window.get()));
                return typed.value();
            case Taker::focusOut:
                other->setFocus(Qt::MouseFocusReason);
                EXPECT_TRUE(waitUntil([&] { return other->hasFocus(); }));
                editor->setFocus(Qt::MouseFocusReason);
                EXPECT_TRUE(waitUntil([&] { return preview->hasFocus(); }));
                return typed.value();
            }
            return {};
        };
        QString expected = QStringLiteral("{\"a\":1},b");
        if (c.stage == Stage::beforeReady) {
            EXPECT_EQ(take().toStdString(), expected.toStdString());
            page->ready();
        } else {
            pageEditor.hold = true;
            page->ready();
            ASSERT_TRUE(waitUntil([&] { return pageEditor.held.size() == 1; }));
            EXPECT_EQ(pageEditor.text.toStdString(), expected.toStdString());
            // Still the box: keys go on into it and are what is taken.
            ASSERT_EQ(QApplication::focusWidget(), preview);
            QTest::keyClicks(preview, QStringLiteral(",c"));
            expected += QStringLiteral(",c");
            EXPECT_EQ(take().toStdString(), expected.toStdString());
            EXPECT_FALSE(typed.isAttached());
            pageEditor.hold = false;
            page->reply(pageEditor.held.front(), Json());
        }
        ASSERT_TRUE(waitUntil([&] { return typed.isAttached() && !editor->isLoading(); }));
        EXPECT_EQ(pageEditor.text.toStdString(), expected.toStdString());
        EXPECT_EQ(pageEditor.handOvers, c.stage == Stage::beforeReady ? 1 : 2);
        EXPECT_TRUE(pageEditor.focused);
        EXPECT_TRUE(view->hasFocus());
        EXPECT_EQ(ui::focusRingTarget(), nullptr);
        // From now on the page answers: what it holds, not a text behind it.
        EXPECT_EQ(selvo::testing::runTask(typed.currentValue()).toStdString(), expected.toStdString());
        selvo::testing::runTask(takeCurrentTexts(window.get()));
        EXPECT_EQ(typed.value().toStdString(), expected.toStdString());
        delete editor;
    }
}

TEST_F(EditorViewTest, AWheelOverAnUnfocusedEditorScrollsThePanelAroundIt)
{
    QPointer<InputTaker> page;
    pages.prepare = [&page](FakeMonacoPage& made) {
        FakePages::answering(made);
        page = new InputTaker;
        page->setFocusPolicy(Qt::StrongFocus);
        made.shown = page;
    };
    auto* area = new QScrollArea(window.get());
    area->setGeometry(0, 0, 400, 300);
    auto* content = new QWidget;
    content->setFixedSize(380, 1200);
    auto* editor = new MonacoEditor(&controller, content);
    editor->setGeometry(0, 100, 380, 200);
    area->setWidget(content);
    area->show();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached() && page && page->isVisible(); }));
    QScrollBar* bar = area->verticalScrollBar();
    const auto wheelOverPage = [&] {
        const QPointF local = QRectF(page->rect()).center();
        QWheelEvent wheel(local, page->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &wheel);
    };
    wheelOverPage();
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(page->wheels, 0);

    // Once the editor has the focus, its wheel is its own.
    const int scrolled = bar->value();
    page->setFocus();
    ASSERT_TRUE(waitUntil([&] { return page->hasFocus(); }));
    wheelOverPage();
    EXPECT_EQ(page->wheels, 1);
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(EditorViewTest, TwoViewsOpenedTogetherShareOneServer)
{
    pages.prepare = &FakePages::answering;
    MonacoController other(QString(), QStringLiteral("typescript"), MonacoEditorOptions{}, QStringLiteral("vs"));
    addEditor(&controller);
    addEditor(&other);
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached() && other.isAttached(); }));
    ASSERT_EQ(pages.made.size(), 2u);
    EXPECT_EQ(pages.made[0]->loaded, pages.made[1]->loaded);
    EXPECT_EQ(MonacoAssetServer::startCount(), 1);
}

}  // namespace
}  // namespace selvo::code_editor
