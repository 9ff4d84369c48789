// The real editor page in a web view, offscreen: served by the asset
// server, an editor made from the controller's options, typing reaching the
// controller, keys typed through the swap from the loading state's box kept,
// and the page kept on its own origin.
#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/web/web_monaco_page.h"

#include "testing/loaded_libraries.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace selvo::code_editor {
namespace {

using selvo::testing::waitUntil;

// A page under load can take a while for its first editor.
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

class WebPageSmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installWebMonacoPages();
        if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
            GTEST_SKIP() << "editor files were not fetched";
        window = std::make_unique<QWidget>();
        window->resize(800, 500);
        editor = new MonacoEditor(&controller, window.get());
        editor->setGeometry(0, 0, 800, 500);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return controller.isAttached() || editor->errorText(); }, kPageTimeoutMs));
        ASSERT_FALSE(editor->errorText()) << editor->errorText()->toStdString();
        page = static_cast<WebMonacoPage*>(editor->bridge()->page());
        view = static_cast<QWebEngineView*>(page->widget());
    }
    void TearDown() override
    {
        window.reset();
        NativeMonacoBridge::setPageFactory({});
    }

    MonacoController controller{QStringLiteral("{\"a\": 1}"), QStringLiteral("json"),
                                MonacoEditorOptions{.fontFamily = QStringLiteral("JetBrains Mono"), .fontSize = 13},
                                QStringLiteral("vs-dark")};
    std::unique_ptr<QWidget> window;
    MonacoEditor* editor = nullptr;
    WebMonacoPage* page = nullptr;
    QWebEngineView* view = nullptr;
};

TEST_F(WebPageSmokeTest, TheServedPageMakesAnEditorAndTypingReachesTheController)
{
    MonacoAssetServer* server = selvo::testing::runTask(MonacoAssetServer::instance());
    EXPECT_EQ(view->url(), QUrl(server->hostPageUrl()));
    EXPECT_EQ(evaluate(view, QStringLiteral("window.__vadEditorValue('%1')").arg(*controller.editorId())).toString(),
              "{\"a\": 1}");
    EXPECT_EQ(evaluate(view, QStringLiteral("document.querySelector('#monaco-root .monaco-editor') !== null")).toBool(), true);
    // The loading state's box showed the text in the page's own font.
    auto* box = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QFontInfo(box->font()).family(), "JetBrains Mono");
    EXPECT_EQ(QFontInfo(box->font()).pixelSize(), 13);

    // Keys typed into the focused editor come back as content changes.
    evaluate(view, QStringLiteral("monaco.editor.getEditors()[0].focus(); monaco.editor.getEditors()[0].setPosition({lineNumber: 1, column: 2}); true"));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("\"b\": 2, "));
    ASSERT_TRUE(waitUntil([&] { return controller.value().contains(QLatin1String("\"b\"")); }, 20000))
        << controller.value().toStdString();
    EXPECT_EQ(evaluate(view, QStringLiteral("window.__vadEditorValue('%1')").arg(*controller.editorId())).toString(),
              controller.value());
    if (const QString dir = qEnvironmentVariable("SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/code_editor_real_page.png"));

    // Declarations for TypeScript editing are accepted by the page.
    selvo::testing::runTask(editor->bridge()->invoke(QStringLiteral("selvo.setCustomPropsTypes"),
                                                     Json::object({{"content", "declare const props: {};"}})));
    // The page asks for nothing it is refused, an icon neither.
    EXPECT_EQ(page->blockedRequests().join(QLatin1Char(' ')).toStdString(), "");
}

// Keys typed from the click on, a key every 30 ms, land in the box until the
// page's editor is there and in that editor after, with nothing lost in the
// swap: the editor takes the box's text, cursor and focus.
TEST_F(WebPageSmokeTest, KeysTypedFromTheClickOnGoOnIntoThePagesEditor)
{
    QWidget second;
    second.resize(800, 500);
    MonacoController typed{QStringLiteral("\nend"), QStringLiteral("plaintext"), MonacoEditorOptions{}, QStringLiteral("vs")};
    auto* opened = new MonacoEditor(&typed, &second);
    opened->setGeometry(0, 0, 800, 500);
    second.show();
    QApplication::setActiveWindow(&second);
    opened->setFocus(Qt::MouseFocusReason);
    QString keys;
    int afterSwap = 0;
    QTimer typist;
    typist.setInterval(30);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (afterSwap >= 4)
            return;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !opened->isAncestorOf(focus))
            return;
        const QChar letter(char16_t(u'a' + keys.size() % 26));
        keys += letter;
        QTest::keyClick(focus, letter.toLatin1());
        afterSwap += typed.isAttached() ? 1 : 0;
    });
    typist.start();
    ASSERT_TRUE(waitUntil([&] { return afterSwap >= 4 || opened->errorText(); }, kPageTimeoutMs));
    ASSERT_FALSE(opened->errorText());
    typist.stop();
    EXPECT_GE(keys.size(), 5);  // some before the swap
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && opened->bridge()->page()->widget()->isAncestorOf(focus));
    auto* pageView = static_cast<QWebEngineView*>(opened->bridge()->page()->widget());
    const QString held = QStringLiteral("window.__vadEditorValue('%1')").arg(*typed.editorId());
    ASSERT_TRUE(waitUntil([&] { return evaluate(pageView, held).toString() == keys + QStringLiteral("\nend"); }, 20000))
        << evaluate(pageView, held).toString().toStdString() << " typed " << keys.toStdString();
    EXPECT_EQ(selvo::testing::runTask(typed.currentValue()).toStdString(), (keys + QStringLiteral("\nend")).toStdString());
    delete opened;
}

// The page's warnings while alive.
class PageWarnings final {
public:
    PageWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&PageWarnings::handle);
    }
    ~PageWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    PageWarnings(const PageWarnings&) = delete;
    PageWarnings& operator=(const PageWarnings&) = delete;
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && type == QtWarningMsg && context.category && QByteArray(context.category) == "selvo.codeEditor.web")
            s_current->lines << text;
    }
    static inline PageWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(WebPageSmokeTest, ThePageStaysOnItsOwnOrigin)
{
    PageWarnings warnings;
    const QUrl host = view->url();
    evaluate(view, QStringLiteral("location.href = 'http://198.51.100.7/elsewhere.html'; true"));
    ASSERT_TRUE(waitUntil([&] { return !page->refusedNavigations().isEmpty(); }, 20000));
    EXPECT_EQ(page->refusedNavigations().first(), "http://198.51.100.7/elsewhere.html");
    EXPECT_EQ(view->url(), host);

    EXPECT_EQ(evaluate(view, QStringLiteral("String(window.open('%1'))").arg(host.toString())).toString(), "null");

    evaluate(view, QStringLiteral("window.__outside = 'waiting';"
                                  "fetch('http://198.51.100.7/data.json').then(function () { window.__outside = 'loaded'; },"
                                  " function () { window.__outside = 'refused'; }); true"));
    ASSERT_TRUE(waitUntil([&] { return evaluate(view, QStringLiteral("window.__outside")).toString() != "waiting"; }, 20000));
    EXPECT_EQ(evaluate(view, QStringLiteral("window.__outside")).toString(), "refused");

    // What is refused (by the page's policy or by the request hook) is logged
    // without its query and fragment.
    evaluate(view, QStringLiteral("fetch('http://198.51.100.7/signed.json?token=s3cr3t#part').catch(function () {}); true"));
    ASSERT_TRUE(waitUntil([&] { return !warnings.lines.filter(QStringLiteral("198.51.100.7/signed.json")).isEmpty(); }, 20000))
        << warnings.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.lines.filter(QStringLiteral("s3cr3t")).isEmpty()) << warnings.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.lines.filter(QStringLiteral("#part")).isEmpty()) << warnings.lines.join(QLatin1Char('\n')).toStdString();

    // A document the page cannot reach stays unloaded, the editor goes on.
    evaluate(view, QStringLiteral("var s = document.createElement('script'); s.src = 'http://198.51.100.7/x.js';"
                                  "document.head.appendChild(s); true"));
    EXPECT_TRUE(controller.isAttached());
}

}  // namespace
}  // namespace selvo::code_editor

int main(int argc, char** argv)
{
    // CI runs as root, where the web engine's sandbox cannot start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    selvo::testing::keepLoadedLibraries();
    return failed;
}
