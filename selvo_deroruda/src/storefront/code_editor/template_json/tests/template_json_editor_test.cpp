// The full template JSON editor on the template editor screen of the
// stand-in's stores, over fake editor pages: the toolbar entry, the panel's
// two editors, apply and its refusals, read-only schemas, Cancel.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/template_json/full_json_apply.h"
#include "selvo_deroruda/src/storefront/code_editor/template_json/template_json_editor_panel.h"
#include "selvo_deroruda/src/storefront/code_editor/tests/fake_monaco_page.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace selvo::ui {
namespace {

using code_editor::MonacoController;
using code_editor::MonacoEditor;
using code_editor::NativeMonacoBridge;
using code_editor::testing::FakeMonacoPage;
using code_editor::testing::FakePages;
using template_doc::TemplateEditorController;
using template_json::TemplateFullJsonEditorPanel;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

class FullJsonEditorTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    TemplateEditorView* openRoute(const std::string& storeId)
    {
        EXPECT_TRUE(setCurrentStore(storeId));
        auto* view = show(new TemplateEditorView(
            TemplateEditorView::StoreRoute{QString::fromStdString(storeId), QString::fromStdString(server().origin())},
            template_doc::sdkTemplateEditorCalls()));
        EXPECT_TRUE(waitFor([&] { return view->controller() || view->errorText(); }, 8000));
        settle();
        return view;
    }
    TemplateFullJsonEditorPanel* openPanel()
    {
        click(find<QPushButton>(QStringLiteral("templateEditorJson")));
        advance(50);
        return find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor"));
    }
    // The panel on its Data tab, once that tab's editor is attached.
    TemplateFullJsonEditorPanel* openPanelOnData()
    {
        TemplateFullJsonEditorPanel* panel = openPanel();
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        find<QTabBar>(QStringLiteral("templateFullJsonTabs"))->setCurrentIndex(1);
        EXPECT_TRUE(waitFor([&] { return panel->documentController()->isAttached(); }, 3000));
        return panel;
    }
    MonacoEditor* editor(const char* name) { return find<MonacoEditor>(QString::fromLatin1(name)); }
    // Lets the page of `editor` report a new text.
    static void type(MonacoEditor* editor, const std::string& text)
    {
        auto* page = static_cast<FakeMonacoPage*>(editor->bridge()->page());
        page->event("editor.contentChange", Json::object({{"editorId", Json(editor->editorId()->toStdString())}, {"value", Json(text)}}));
    }
    void apply()
    {
        click(find<QPushButton>(QStringLiteral("templateFullJsonApply")));
        advance(50);
    }
    FakePages pages;
};

TEST_F(FullJsonEditorTest, TheToolbarButtonOpensBothEditorsAndApplyReplacesTheController)
{
    pages.prepare = &FakePages::answering;
    TemplateEditorView* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    QPointer<TemplateEditorController> before = view->controller();
    auto* button = find<QPushButton>(QStringLiteral("templateEditorJson"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Edit schema & data (JSON)");
    auto* reset = find<QPushButton>(QStringLiteral("templateEditorReset"));
    auto* actions = qobject_cast<QBoxLayout*>(button->parentWidget()->layout());
    ASSERT_NE(actions, nullptr);
    EXPECT_LT(actions->indexOf(button), actions->indexOf(reset));

    TemplateFullJsonEditorPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry().size(), window->size());
    EXPECT_EQ(find<QWidget>(QStringLiteral("templateFullJsonReadonlyBanner")), nullptr);
    MonacoEditor* schemaEditor = editor("templateFullJsonSchemaEditor");
    ASSERT_TRUE(waitFor([&] { return panel->schemaController()->isAttached(); }, 3000));
    EXPECT_FALSE(editor("templateFullJsonDataEditor")->isStarted());  // its tab was never opened
    const Json options = static_cast<FakeMonacoPage*>(schemaEditor->bridge()->page())->calls().at(0)["args"]["options"];
    EXPECT_EQ(options["language"], Json("json"));
    EXPECT_EQ(options["theme"], Json("vs"));
    EXPECT_EQ(options["readOnly"], Json(false));
    EXPECT_EQ(options["fontSize"], Json(13));
    EXPECT_EQ(options["fontFamily"], Json("JetBrains Mono"));
    EXPECT_EQ(options["minimap"], Json::object({{"enabled", false}}));
    EXPECT_FALSE(options.contains("quickSuggestions"));
    EXPECT_EQ(Json::parse(options["value"]->get<std::string>()), before->rawSchema());

    // The Data tab was never shown: its text is the one it opened with, and apply does not wait for it.
    apply();
    ASSERT_TRUE(waitFor([&] { return !find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor")); }, 3000));
    EXPECT_EQ(snackText(), "Template schema and data updated");
    ASSERT_NE(view->controller(), nullptr);
    EXPECT_TRUE(before.isNull());  // the screen owned it and let it go
    EXPECT_EQ(view->controller()->currentPageId(), "home");
    EXPECT_NE(view->frame(), nullptr);
}

TEST_F(FullJsonEditorTest, TypedDocumentIsAppliedAndRefusalsKeepThePanelOpen)
{
    pages.prepare = &FakePages::answering;
    TemplateEditorView* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    TemplateEditorController* before = view->controller();
    ASSERT_NE(openPanelOnData(), nullptr);
    MonacoEditor* dataEditor = editor("templateFullJsonDataEditor");

    type(dataEditor, R"({"pages":{}})");
    apply();
    EXPECT_TRUE(snackText().startsWith("Could not apply: ")) << snackText().toStdString();
    EXPECT_EQ(view->controller(), before);
    ASSERT_NE(find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor")), nullptr);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("templateFullJsonApply"))->isEnabled());

    type(dataEditor, R"({"pages":{"landing":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h7"}]}}}}})");
    advance(11000);  // the error snack bar goes first
    apply();
    ASSERT_TRUE(waitFor([&] { return view->controller() != before; }, 3000));
    EXPECT_EQ(view->controller()->currentPageId(), "landing");
    EXPECT_EQ(view->controller()->data().pages.size(), 1u);
}

// The last keys typed may still be on their way from the page when Apply is
// pressed: Apply asks the page for its text and applies that.
TEST_F(FullJsonEditorTest, ApplyTakesTheTextThePageHoldsEvenBeforeItsChangeArrived)
{
    auto held = std::make_shared<std::optional<std::string>>();
    pages.prepare = [held](FakeMonacoPage& page) {
        FakePages::answering(page);
        page.responder = [held, editors = std::make_shared<int>(0)](const Json& call) -> std::optional<Json> {
            const std::string method = call["method"]->get<std::string>();
            if (method == "editor.create")
                return Json("e-" + std::to_string(++*editors));
            if (method == "editor.getValue" && *held)
                return Json(**held);
            return Json();
        };
    };
    TemplateEditorView* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    TemplateEditorController* before = view->controller();
    ASSERT_NE(openPanelOnData(), nullptr);

    *held = R"({"pages":{"landing":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h9"}]}}}}})";
    apply();
    ASSERT_TRUE(waitFor([&] { return view->controller() != before; }, 3000));
    EXPECT_EQ(view->controller()->currentPageId(), "landing");
}

TEST_F(FullJsonEditorTest, AReadOnlySchemaShowsTheBannerAndOnlyTheDocumentChanges)
{
    pages.prepare = &FakePages::answering;
    TemplateEditorView* view = openRoute("s2");
    ASSERT_NE(view->controller(), nullptr);
    ASSERT_TRUE(view->controller()->schemaReadonly());
    const Json rawSchema = view->controller()->rawSchema();
    TemplateEditorController* before = view->controller();
    TemplateFullJsonEditorPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(find<QWidget>(QStringLiteral("templateFullJsonReadonlyBanner")), nullptr);
    EXPECT_TRUE(panel->schemaController()->readOnly());
    EXPECT_FALSE(panel->documentController()->readOnly());
    ASSERT_TRUE(waitFor([&] { return panel->schemaController()->isAttached(); }, 3000));
    const Json options = static_cast<FakeMonacoPage*>(editor("templateFullJsonSchemaEditor")->bridge()->page())->calls().at(0)["args"]["options"];
    EXPECT_EQ(options["readOnly"], Json(true));

    find<QTabBar>(QStringLiteral("templateFullJsonTabs"))->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return panel->documentController()->isAttached(); }, 3000));
    type(editor("templateFullJsonDataEditor"), "[1]");
    apply();
    EXPECT_EQ(snackText(), "Data must be a JSON object at the root.");
    EXPECT_EQ(view->controller(), before);

    type(editor("templateFullJsonDataEditor"), template_json::documentEditorText(*before).toStdString());
    advance(11000);
    apply();
    ASSERT_TRUE(waitFor([&] { return view->controller() != before; }, 3000));
    EXPECT_TRUE(view->controller()->schemaReadonly());
    EXPECT_EQ(view->controller()->rawSchema(), rawSchema);
    EXPECT_EQ(snackText(), "Template data updated (schema unchanged)");
}

TEST_F(FullJsonEditorTest, CancelAndEscapeLeaveTheControllerAlone)
{
    TemplateEditorView* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    TemplateEditorController* before = view->controller();
    ASSERT_NE(openPanel(), nullptr);
    click(find<QPushButton>(QStringLiteral("templateFullJsonCancel")));
    advance(50);
    EXPECT_EQ(find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor")), nullptr);
    ASSERT_NE(openPanel(), nullptr);
    QTest::keyClick(find<QPushButton>(QStringLiteral("templateFullJsonCancel")), Qt::Key_Escape);
    advance(50);
    EXPECT_EQ(find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor")), nullptr);
    EXPECT_EQ(view->controller(), before);

    // Escape typed in the web editor's text, which keeps the keys, comes back from the page.
    pages.prepare = &FakePages::answering;
    TemplateFullJsonEditorPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    MonacoEditor* schemaEditor = editor("templateFullJsonSchemaEditor");
    ASSERT_TRUE(waitFor([&] { return panel->schemaController()->isAttached(); }, 3000));
    auto* page = static_cast<FakeMonacoPage*>(schemaEditor->bridge()->page());
    page->event("editor.escape", Json::object({{"editorId", Json(schemaEditor->editorId()->toStdString())}}));
    ASSERT_TRUE(waitFor([&] { return !find<TemplateFullJsonEditorPanel>(QStringLiteral("templateFullJsonEditor")); }, 3000));
    EXPECT_EQ(view->controller(), before);
}

TEST_F(FullJsonEditorTest, AnEditorFactoryThatFailsShowsTheErrorLineAndThePlainBoxKeepsTheDocument)
{
    NativeMonacoBridge::setPageFactory([]() -> std::unique_ptr<code_editor::MonacoPage> {
        throw std::runtime_error("the web engine did not start");
    });
    TemplateEditorView* view = openRoute("s1");
    ASSERT_NE(view->controller(), nullptr);
    QPointer<TemplateEditorController> before = view->controller();
    TemplateFullJsonEditorPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    MonacoEditor* schemaEditor = editor("templateFullJsonSchemaEditor");
    ASSERT_TRUE(waitFor([&] { return schemaEditor->errorText().has_value(); }, 3000));
    EXPECT_TRUE(schemaEditor->findChild<QLabel*>(QStringLiteral("monacoEditorError"))->isVisible());
    // The line is the system's; the engine's own reason is kept for the log.
    EXPECT_TRUE(schemaEditor->errorText()->contains("the web engine did not start"));
    EXPECT_FALSE(schemaEditor->findChild<QLabel*>(QStringLiteral("monacoEditorError"))->text().contains("the web engine did not start"));
    auto* schemaText = schemaEditor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPlain"));
    ASSERT_NE(schemaText, nullptr);
    EXPECT_EQ(Json::parse(schemaText->toPlainText().toStdString()), before->rawSchema());

    // The document is edited in its plain box and applied as from the web editor.
    find<QTabBar>(QStringLiteral("templateFullJsonTabs"))->setCurrentIndex(1);
    MonacoEditor* dataEditor = editor("templateFullJsonDataEditor");
    ASSERT_TRUE(waitFor([&] { return dataEditor->errorText().has_value(); }, 3000));
    auto* dataText = dataEditor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPlain"));
    ASSERT_NE(dataText, nullptr);
    EXPECT_EQ(dataText->toPlainText(), template_json::documentEditorText(*before));
    dataText->setPlainText(
        QStringLiteral(R"({"pages":{"landing":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h7"}]}}}}})"));
    apply();
    ASSERT_TRUE(waitFor([&] { return view->controller() && view->controller() != before; }, 3000));
    EXPECT_EQ(view->controller()->currentPageId(), "landing");
}

TEST_F(FullJsonEditorTest, OneApplyAtATimeWithItsBusyLabel)
{
    int applies = 0;
    auto* panel = new TemplateFullJsonEditorPanel(
        {.schemaText = "{}", .documentText = "{}", .apply = [&](QWidget* context, QString, QString) -> QCoro::Task<bool> {
             ++applies;
             co_await ClockDelay{&clock, milliseconds(1000), context};
             co_return false;
         }});
    show(panel);
    auto* applyButton = find<BusyButton>(QStringLiteral("templateFullJsonApply"));
    EXPECT_EQ(applyButton->text(), "Apply to editor");
    auto first = panel->save();
    auto second = panel->save();
    settle();
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(panel->isApplying());
    EXPECT_EQ(applyButton->text(), "Applying...");
    EXPECT_FALSE(applyButton->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("templateFullJsonCancel"))->isEnabled());
    advance(1000);
    EXPECT_FALSE(panel->isApplying());
    EXPECT_TRUE(applyButton->isEnabled());
    EXPECT_EQ(applies, 1);
}

TEST_F(FullJsonEditorTest, DarkThemeAndScreenshotsWithALoadingEditor)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1100, 700, language, language == Language::fr ? Brightness::dark : Brightness::light);
        TemplateEditorView* view = openRoute("s2");  // read-only schema: the banner shows
        ASSERT_NE(view->controller(), nullptr);
        TemplateFullJsonEditorPanel* panel = openPanel();  // pages stay silent: "Loading editor…"
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->schemaController()->theme(), language == Language::fr ? "vs-dark" : "vs");
        EXPECT_EQ(panel->isRightToLeft(), language == Language::ar);
        shot(QStringLiteral("template_full_json_editor_%1").arg(codeOf(language)));
        click(find<QPushButton>(QStringLiteral("templateFullJsonCancel")));
        advance(50);
    }
}

TEST_F(FullJsonEditorTest, TheComponentCodePanelUsesTheEmbeddedEditorWhereThereAreWebViews)
{
    pages.prepare = &FakePages::answering;
    std::optional<QString> applied;
    bool closed = false;
    auto open = [&]() -> QCoro::Task<> {
        auto dialog = showComponentCodeEditorDialog(window.get(), QStringLiteral("export default () => null;"), false,
                                                    Json::object({{"title", Json::object({{"type", "string"}})}}),
                                                    std::nullopt);
        applied = co_await std::move(dialog);
        closed = true;
    };
    auto running = open();
    advance(50);
    auto* view = find<MonacoEditor>(QStringLiteral("componentCodeEditor"));
    ASSERT_NE(view, nullptr);
    // Made, handed the box's focus, then given the declarations.
    const QStringList made{"editor.create", "editor.takeOver", "selvo.setCustomPropsTypes"};
    ASSERT_TRUE(waitFor([&] { return view->editorId().has_value() && pages.last()->scripts.size() >= made.size(); }, 3000));
    FakeMonacoPage* page = pages.last();
    const std::shared_ptr<QStringList> sent = page->journal;
    ASSERT_EQ(FakeMonacoPage::methodsOf(sent->mid(0, made.size())), made) << sent->join('\n').toStdString();
    const Json create = page->calls().at(0);
    EXPECT_EQ(create["args"]["options"]["language"], Json("typescript"));
    EXPECT_EQ(create["args"]["options"]["fontSize"], Json(14));
    EXPECT_EQ(create["args"]["options"]["quickSuggestions"], Json(true));
    EXPECT_EQ(create["args"]["options"]["renderValidationDecorations"], Json("on"));
    EXPECT_NE(page->calls().at(2)["args"]["content"].dump().find("title"), std::string::npos);

    type(view, "export default () => 'typed';");
    click(find<QPushButton>(QStringLiteral("componentCodeApply")));
    advance(400);
    ASSERT_TRUE(waitFor([&] { return closed; }, 3000));
    EXPECT_EQ(applied, QString("export default () => 'typed';"));
    // Apply takes the page's own text first.
    ASSERT_TRUE(waitFor([&] { return sent->size() >= made.size() + 3; }, 3000)) << sent->join('\n').toStdString();
    EXPECT_EQ(FakeMonacoPage::methodsOf(sent->mid(made.size())),
              (QStringList{"editor.getValue", "selvo.clearCustomPropsTypes", "editor.dispose"}));
}

}  // namespace
}  // namespace selvo::ui
