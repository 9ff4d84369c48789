// The first code editor's opening: from the editor view shown to its first
// frame (the loading state painted, its box taking typing from then on) and
// to its editor made in the page (the controller attached). Cold is the first editor of a process that loaded
// nothing ahead (the web engine starts, the editor's scripts are read); warm
// is one opened after the page loaded ahead in idle time (warmWebMonacoPages).
// At start is the first editor of a process that began loading its page
// as the application does once its first frame is out, clicked a set time
// later (`--at-start MS` runs one such process; the plain run starts two, at
// 300 and 1,000 ms).
// Prints milliseconds: cold once, warm as the median of several openings.
// QT_QPA_PLATFORM picks the platform (offscreen by default; xcb under a
// display measures a real window).
#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/web/web_monaco_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPlainTextEdit>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace selvo::code_editor;

bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// Notes the first paint of the editor's loading state.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QElapsedTimer& timer) : m_timer(timer) {}
    double ms = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0)
            ms = double(m_timer.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer& m_timer;
};

struct Opening {
    double frame = -1;    // the loading state painted
    double content = -1;  // the editor made in the page
    bool typing = false;  // what was typed at the first frame was taken
};

// One editor opened in `window`; -1 for what did not come.
Opening openOnce(QWidget& window)
{
    MonacoController controller(QStringLiteral("export default function Hero() {\n  return null;\n}\n"),
                                QStringLiteral("typescript"), MonacoEditorOptions{}, QStringLiteral("vs"));
    QElapsedTimer timer;
    FirstPaint painted(timer);
    timer.start();
    auto* editor = new MonacoEditor(&controller, &window);
    if (QWidget* loading = editor->findChild<QWidget*>(QStringLiteral("monacoEditorLoading")))
        loading->installEventFilter(&painted);
    editor->setGeometry(0, 0, 800, 500);
    editor->show();
    auto* box = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
    spinUntil([&] { return painted.ms >= 0 || controller.isAttached(); }, 60000);
    const bool typing = box && box->isVisible() && !box->isReadOnly() && !controller.isAttached();
    const bool made = spinUntil([&] { return controller.isAttached() || editor->errorText(); }, 60000);
    Opening opening;
    opening.typing = typing;
    opening.frame = painted.ms;
    opening.content = made && !editor->errorText() ? double(timer.nsecsElapsed()) / 1e6 : -1;
    if (editor->errorText())
        std::fprintf(stderr, "editor failed: %s\n", qPrintable(*editor->errorText()));
    auto release = controller.dispose();
    Q_UNUSED(release);
    delete editor;
    return opening;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    installWebMonacoPages();
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js"))) {
        std::printf("web_editor_open: editor files were not fetched\n");
        return 0;
    }
    QWidget window;
    window.resize(800, 500);
    window.show();
    spinUntil([] { return false; }, 200);

    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--at-start")); at >= 0 && at + 1 < arguments.size()) {
        const int clickMs = arguments.at(at + 1).toInt();
        warmWebMonacoPages();
        spinUntil([] { return false; }, clickMs);
        const Opening first = openOnce(window);
        std::printf("web_editor_open at start (page loading from the first frame, click %d ms later): first frame "
                    "%.0f ms%s, editor ready %.0f ms after the click\n",
                    clickMs, first.frame, first.typing ? " (typing taken from then on)" : "", first.content);
        stopWarmingWebMonacoPages();
        return 0;
    }

    const Opening cold = openOnce(window);
    std::printf("web_editor_open cold (nothing loaded ahead): first frame %.0f ms%s, editor ready %.0f ms\n", cold.frame,
                cold.typing ? " (typing taken from then on)" : "", cold.content);

    warmWebMonacoPages();
    std::vector<double> frames;
    std::vector<double> contents;
    for (int i = 0; i < 5; ++i) {
        if (!spinUntil([] { return hasWarmWebMonacoPage(); }, 60000)) {
            std::printf("web_editor_open: no page loaded ahead\n");
            return 1;
        }
        spinUntil([] { return false; }, 100);  // idle, as between a first frame and a click
        const Opening warm = openOnce(window);
        frames.push_back(warm.frame);
        contents.push_back(warm.content);
    }
    std::printf("web_editor_open warm (page loaded ahead): first frame median %.0f ms, editor ready median %.0f ms "
                "(min %.0f, max %.0f) over %zu\n",
                median(frames), median(contents), *std::min_element(contents.begin(), contents.end()),
                *std::max_element(contents.begin(), contents.end()), contents.size());
    stopWarmingWebMonacoPages();
    std::fflush(stdout);
    for (const int clickMs : {300, 1000}) {
        QProcess atStart;
        atStart.setProcessChannelMode(QProcess::ForwardedChannels);
        atStart.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--at-start"), QString::number(clickMs)});
        atStart.waitForFinished(120000);
    }
    return 0;
}
