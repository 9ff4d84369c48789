#include "selvo_deroruda/src/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/tests/kit_fixture.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace selvo::code_editor {
namespace {

using selvo::testing::waitUntil;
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
        auto* stack = static_cast<QStackedLayout*>(editor->layout());
        auto* label = qobject_cast<QLabel*>(stack->currentWidget());
        return label ? label->text() : QString();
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

TEST_F(EditorViewTest, APageThatStaysSilentShowsAnErrorLineAfterFifteenSeconds)
{
    MonacoEditor* editor = addEditor(&controller);
    ASSERT_TRUE(waitUntil([&] { return editor->bridge() != nullptr; }));
    advance(14000);
    EXPECT_EQ(shownText(editor), QStringLiteral("Loading editor…"));
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return editor->errorText().has_value(); }));
    EXPECT_TRUE(shownText(editor).startsWith("The editor could not start: "));
    EXPECT_TRUE(shownText(editor).contains("did not become ready within 15 s"));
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
