// The component code editor in the real page, offscreen: the declarations
// built from a props schema, registered once the editor is ready, make
// `props.` offer the schema's prop names; component code is checked as
// TypeScript with JSX. Runs in the page's smoke test program (its main sets
// the web engine's start-up).
#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/web/web_monaco_page.h"
#include "selvo_deroruda/src/storefront/template_doc/props_typings.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace selvo::code_editor {
namespace {

using selvo::testing::waitUntil;

constexpr int kPageTimeoutMs = 90000;

QVariant evaluate(QWebEngineView* view, const QString& script)
{
    bool done = false;
    QVariant result;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }, 20000)) << script.toStdString();
    return result;
}

// The component code editor's completions: the declarations built from a
// props schema, registered once the editor is ready, make `props.` offer
// the schema's prop names.
// The calls a disposal leaves unanswered (nobody waits for their replies) are
// failed when the bridge goes and end on the event loop's next turn: deliver
// that turn before the test ends, so none is left suspended at exit.
void endFailedCalls()
{
    QCoreApplication::sendPostedEvents();
}

// An editor of `controller` in a window of its own; at its end the window
// hides, the controller is disposed and the editor dropped.
struct ShownEditor final {
    ShownEditor(MonacoController& shown, QSize size) : controller(shown)
    {
        window.resize(size);
        editor = new MonacoEditor(&controller, &window);
        editor->setGeometry(QRect(QPoint(), size));
        window.show();
    }
    ~ShownEditor()
    {
        window.hide();
        auto release = controller.dispose();
        Q_UNUSED(release);
        delete editor;
        endFailedCalls();
    }
    ShownEditor(const ShownEditor&) = delete;
    ShownEditor& operator=(const ShownEditor&) = delete;
    // Waits for the page; the error line's text when the editor did not start.
    [[nodiscard]] std::optional<QString> start()
    {
        if (!waitUntil([&] { return controller.isAttached() || editor->errorText(); }, kPageTimeoutMs))
            return QStringLiteral("no editor within the time");
        return editor->errorText();
    }
    [[nodiscard]] QWebEngineView* view() const { return static_cast<QWebEngineView*>(editor->bridge()->page()->widget()); }

    MonacoController& controller;
    QWidget window;
    MonacoEditor* editor = nullptr;
};

TEST(WebPageCompletions, TypingPropsOffersTheSchemasPropNames)
{
    installWebMonacoPages();
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
        GTEST_SKIP() << "editor files were not fetched";
    MonacoController controller{QStringLiteral("const x = 1;\n"), QStringLiteral("typescript"),
                                MonacoEditorOptions{.fontSize = 13, .quickSuggestions = true,
                                                    .suggestOnTriggerCharacters = true, .wordBasedSuggestions = false},
                                QStringLiteral("vs")};
    ShownEditor shown(controller, QSize(800, 500));
    const std::optional<QString> failed = shown.start();
    ASSERT_FALSE(failed) << failed->toStdString();
    QWebEngineView* view = shown.view();

    const Json schema = Json::parse(R"({"headline":{"type":"string"},"accentColour":{"type":"color"},"code":{}})");
    selvo::testing::runTask(controller.setCustomPropsTypeScript(
        QString::fromStdString(template_doc::buildSelvoCustomComponentPropsExtraLib(schema, Json()))));

    evaluate(view, QStringLiteral("var e = monaco.editor.getEditors()[0]; e.focus(); e.setPosition({lineNumber: 2, column: 1}); true"));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("props."));
    ASSERT_TRUE(waitUntil([&] { return controller.value().contains(QLatin1String("props.")); }, 20000))
        << controller.value().toStdString();
    // The suggestions the dot opens, asked again should the first ask have come before the declarations were read.
    evaluate(view, QStringLiteral("monaco.editor.getEditors()[0].trigger('test', 'editor.action.triggerSuggest', {}); true"));
    const QString rows = QStringLiteral(
        "Array.from(document.querySelectorAll('.suggest-widget .monaco-list-row'))"
        ".map(function (r) { return r.getAttribute('aria-label') || r.textContent; }).join('|')");
    QString offered;
    const bool listed = waitUntil([&] {
        offered = evaluate(view, rows).toString();
        return offered.contains(QLatin1String("headline")) && offered.contains(QLatin1String("accentColour"));
    }, 30000);
    EXPECT_TRUE(listed) << offered.toStdString() << " / " << controller.value().toStdString();
    EXPECT_FALSE(offered.contains(QLatin1String("propsSchema"))) << offered.toStdString();
    NativeMonacoBridge::setPageFactory({});
}

// Component code returning JSX, in the real page: as a .tsx model that keeps
// JSX the language service marks the type error but not the markup; the same
// text in an unnamed TypeScript model reads the markup as type assertions.
TEST(WebPageJsx, ComponentCodeIsCheckedAsTypeScriptWithJsx)
{
    installWebMonacoPages();
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
        GTEST_SKIP() << "editor files were not fetched";
    const QString code = QStringLiteral("export default function Offer() {\n"
                                        "  const count: number = 'three';\n"
                                        "  return <section className=\"offer\">Order {count}</section>;\n"
                                        "}\n");
    struct Case final {
        bool tsx;
        bool markupMarked;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.tsx ? "tsx" : "plain");
        MonacoController controller{code, QStringLiteral("typescript"), MonacoEditorOptions{}, QStringLiteral("vs")};
        if (c.tsx)
            controller.setModel(typescriptJsxModel());
        ShownEditor shown(controller, QSize(700, 400));
        const std::optional<QString> failed = shown.start();
        ASSERT_FALSE(failed) << failed->toStdString();
        QWebEngineView* view = shown.view();
        const QString id = *controller.editorId();
        EXPECT_EQ(evaluate(view, QStringLiteral("window.__vadEditorModelUri('%1')").arg(id)).toString().endsWith(
                      QLatin1String(".tsx")),
                  c.tsx);
        // The type error is marked once the language service has read the text.
        QStringList marks;
        const bool read = waitUntil([&] {
            marks = evaluate(view, QStringLiteral("window.__vadEditorMarkers('%1')").arg(id)).toStringList();
            return marks.join('|').contains(QLatin1String("not assignable to type 'number'"))
                   || marks.join('|').contains(QLatin1String("Cannot find name 'section'"));
        }, 30000);
        ASSERT_TRUE(read) << marks.join('|').toStdString();
        if (c.tsx) {
            EXPECT_TRUE(marks.join('|').contains(QLatin1String("not assignable to type 'number'"))) << marks.join('|').toStdString();
        }
        EXPECT_EQ(marks.join('|').contains(QLatin1String("Cannot find name 'section'")), c.markupMarked)
            << marks.join('|').toStdString();
    }
    NativeMonacoBridge::setPageFactory({});
}

// A page loaded ahead serves the next editor (its ready message told again),
// and another is loaded after it was taken.
TEST(WebPageLoadedAhead, ServesTheNextEditorAndIsReplaced)
{
    installWebMonacoPages();
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
        GTEST_SKIP() << "editor files were not fetched";
    warmWebMonacoPages();
    ASSERT_TRUE(waitUntil([] { return hasWarmWebMonacoPage(); }, kPageTimeoutMs));
    MonacoController controller{QStringLiteral("{\"warm\": true}"), QStringLiteral("json"), MonacoEditorOptions{},
                                QStringLiteral("vs")};
    QWidget window;
    window.resize(600, 400);
    auto* editor = new MonacoEditor(&controller, &window);
    editor->setGeometry(0, 0, 600, 400);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return controller.isAttached() || editor->errorText(); }, 20000));
    ASSERT_FALSE(editor->errorText()) << editor->errorText()->toStdString();
    EXPECT_FALSE(hasWarmWebMonacoPage());  // taken
    auto* view = static_cast<QWebEngineView*>(editor->bridge()->page()->widget());
    EXPECT_EQ(evaluate(view, QStringLiteral("window.__vadEditorValue('%1')").arg(*controller.editorId())).toString(),
              "{\"warm\": true}");
    EXPECT_TRUE(waitUntil([] { return hasWarmWebMonacoPage(); }, kPageTimeoutMs));  // the next one
    stopWarmingWebMonacoPages();
    EXPECT_FALSE(hasWarmWebMonacoPage());
    auto release = controller.dispose();
    Q_UNUSED(release);
    delete editor;
    endFailedCalls();
    NativeMonacoBridge::setPageFactory({});
}

// A whole component typed into the real page as the component code editor
// has it (TypeScript with JSX, suggestions on): the text asked of the page is
// the page's own, every key of it, and it is taken even when no content
// change told it (the model swapped under the editor posts none).
TEST(WebPageCurrentText, TheTextAskedOfThePageIsThePagesOwn)
{
    installWebMonacoPages();
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
        GTEST_SKIP() << "editor files were not fetched";
    MonacoController controller{QString(), QStringLiteral("typescript"),
                                MonacoEditorOptions{.fontFamily = QStringLiteral("JetBrains Mono"), .fontSize = 14,
                                                    .linkedEditing = true, .quickSuggestions = true,
                                                    .suggestOnTriggerCharacters = true, .wordBasedSuggestions = false,
                                                    .parameterHints = true, .minimap = {.enabled = false}},
                                QStringLiteral("vs")};
    controller.setModel(typescriptJsxModel());
    ShownEditor shown(controller, QSize(800, 500));
    const std::optional<QString> failed = shown.start();
    ASSERT_FALSE(failed) << failed->toStdString();
    QWebEngineView* view = shown.view();
    const QString id = *controller.editorId();
    const auto pageText = [&] { return evaluate(view, QStringLiteral("window.__vadEditorValue('%1')").arg(id)).toString(); };

    evaluate(view, QStringLiteral("monaco.editor.getEditors()[0].focus(); true"));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    input->setFocus();
    for (const QString& line : {QStringLiteral("export default function Offer({ title }) {"),
                                QStringLiteral("return <section className=\"offer\"><p>Inline walk {title}</p></section>;"),
                                QStringLiteral("}")}) {
        QTest::keyClicks(input, line);
        QTest::keyClick(input, Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntil([&] { return pageText().contains(QLatin1String("Inline walk {title}</p></section>;")); }, 20000))
        << pageText().toStdString();
    QStringList reported;
    QObject::connect(&controller, &MonacoController::contentChanged, &controller,
                     [&reported](const QString& value) { reported << value; });
    const QString asked = selvo::testing::runTask(controller.currentValue());
    EXPECT_EQ(asked, pageText());
    EXPECT_EQ(controller.value(), asked);
    EXPECT_TRUE(asked.startsWith(QLatin1String("export default function Offer({ title }) {"))) << asked.toStdString();

    // A text no content change announced.
    const QString swapped = QStringLiteral("export default () => <p>swapped</p>;\n");
    evaluate(view, QStringLiteral("var e = monaco.editor.getEditors()[0];"
                                  "e.setModel(monaco.editor.createModel(%1, 'typescript')); true")
                       .arg(QString::fromStdString(Json(swapped.toStdString()).dump())));
    ASSERT_EQ(pageText(), swapped);
    EXPECT_NE(controller.value(), swapped);
    EXPECT_EQ(selvo::testing::runTask(controller.currentValue()), swapped);
    EXPECT_EQ(controller.value(), swapped);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), swapped);  // told as a content change
    NativeMonacoBridge::setPageFactory({});
}

}  // namespace
}  // namespace selvo::code_editor
