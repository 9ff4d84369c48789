// The first code editor's opening, clicked and typed into at once (a key
// every 40 ms): ready to type is when the key typed at the click is in the
// loading state's box; web editor ready is when the page's editor has taken
// the box's place. The longest wait for a key is the longest the event loop
// did not turn meanwhile; "kept" says every key typed, before, during and
// after the swap, is in the text the page holds at the end. Cold is the first
// editor of a process that loaded nothing ahead (the web engine starts, the
// editor's scripts are read); warm is one opened after the page loaded ahead
// in idle time (warmWebMonacoPages). At start is the first editor of a
// process that began loading its page as the application does once its first
// frame is out, clicked a set time later (`--at-start MS` runs one such
// process; the plain run starts two, at 300 and 1,000 ms).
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
#include <QKeyEvent>
#include <QProcess>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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
    double frame = -1;     // the loading state painted
    double typing = -1;    // a key typed at the click is in the box
    double stall = -1;     // the longest the loop did not turn before the web editor was there
    double content = -1;   // the web editor made and shown in the box's place
    bool kept = false;     // every key typed through the opening is in the page's text
};

// Types `letter` into whatever has the focus now, as the keyboard would.
void type(QChar letter)
{
    if (QWidget* focus = QApplication::focusWidget()) {
        const int key = Qt::Key_A + (letter.unicode() - u'a');
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(letter)));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter)));
    }
}

// One editor opened in `window` and typed into from the click until its web
// editor has taken a few keys; -1 for what did not come.
Opening openOnce(QWidget& window)
{
    const QString start = QStringLiteral("export default function Hero() {\n  return null;\n}\n");
    MonacoController controller(start, QStringLiteral("typescript"), MonacoEditorOptions{}, QStringLiteral("vs"));
    QElapsedTimer timer;
    FirstPaint painted(timer);
    timer.start();
    auto* editor = new MonacoEditor(&controller, &window);
    if (QWidget* loading = editor->findChild<QWidget*>(QStringLiteral("monacoEditorLoading")))
        loading->installEventFilter(&painted);
    editor->setGeometry(0, 0, 800, 500);
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);  // the click
    auto* box = editor->findChild<QPlainTextEdit*>(QStringLiteral("monacoEditorPreview"));
    Opening opening;
    QString typed;
    const auto typeNext = [&typed] {
        const QChar letter(char16_t(u'a' + typed.size() % 26));
        typed += letter;
        type(letter);
    };
    typeNext();
    // A key every 40 ms; the gaps between the timer's turns bound how long a key waits.
    double last = 0;
    double stall = 0;
    QTimer keys;
    keys.setInterval(40);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const double now = double(timer.nsecsElapsed()) / 1e6;
        if (opening.content < 0)
            stall = std::max(stall, now - last);
        last = now;
        typeNext();
    });
    keys.start();
    const auto shown = [&] { return controller.isAttached() && !editor->isLoading(); };
    spinUntil([&] { return shown() || editor->errorText() || (box && box->toPlainText().startsWith(typed.left(1))); }, 60000);
    if (box && !shown() && box->toPlainText().startsWith(typed.left(1)))
        opening.typing = double(timer.nsecsElapsed()) / 1e6;
    const bool made = spinUntil([&] { return shown() || editor->errorText(); }, 60000);
    opening.frame = painted.ms;
    if (made && !editor->errorText()) {
        opening.content = double(timer.nsecsElapsed()) / 1e6;
        opening.stall = stall;
        // A few keys into the web editor, then what the page holds.
        const qsizetype before = typed.size();
        spinUntil([&] { return typed.size() >= before + 3; }, 5000);
        keys.stop();
        spinUntil([] { return false; }, 300);
        // Shared: an answer later than the wait still has its flag.
        const auto answered = std::make_shared<bool>(false);
        auto asking = [](MonacoController& c, std::shared_ptr<bool> done) -> QCoro::Task<> {
            auto value = c.currentValue();
            co_await std::move(value);
            *done = true;
        }(controller, answered);
        spinUntil([&] { return *answered; }, 5000);
        opening.kept = controller.value() == typed + start;
        if (!opening.kept)
            std::fprintf(stderr, "typed %s, the page holds %s\n", qPrintable(typed), qPrintable(controller.value().left(40)));
    }
    keys.stop();
    if (editor->errorText())
        std::fprintf(stderr, "editor failed: %s\n", qPrintable(*editor->errorText()));
    auto release = controller.dispose();
    Q_UNUSED(release);
    delete editor;
    return opening;
}

void print(const char* what, const Opening& o)
{
    std::printf("web_editor_open %s: first frame %.0f ms, ready to type %.0f ms (longest wait for a key %.0f ms), "
                "web editor ready %.0f ms, typing %s\n",
                what, o.frame, o.typing, o.stall, o.content, o.kept ? "kept through the swap" : "LOST");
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
    QApplication::setActiveWindow(&window);
    spinUntil([] { return false; }, 200);

    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--at-start")); at >= 0 && at + 1 < arguments.size()) {
        const int clickMs = arguments.at(at + 1).toInt();
        warmWebMonacoPages();
        spinUntil([] { return false; }, clickMs);
        const Opening first = openOnce(window);
        const QByteArray what = QStringLiteral("at start (page loading from the first frame, click %1 ms later)").arg(clickMs).toUtf8();
        print(what.constData(), first);
        stopWarmingWebMonacoPages();
        return 0;
    }

    const Opening cold = openOnce(window);
    print("cold (nothing loaded ahead)", cold);

    warmWebMonacoPages();
    std::vector<double> typings;
    std::vector<double> contents;
    int kept = 0;
    for (int i = 0; i < 5; ++i) {
        if (!spinUntil([] { return hasWarmWebMonacoPage(); }, 60000)) {
            std::printf("web_editor_open: no page loaded ahead\n");
            return 1;
        }
        spinUntil([] { return false; }, 100);  // idle, as between a first frame and a click
        const Opening warm = openOnce(window);
        typings.push_back(warm.typing);
        contents.push_back(warm.content);
        kept += warm.kept;
    }
    std::printf("web_editor_open warm (page loaded ahead): ready to type median %.0f ms, web editor ready median %.0f ms "
                "(min %.0f, max %.0f), typing kept %d of %zu\n",
                median(typings), median(contents), *std::min_element(contents.begin(), contents.end()),
                *std::max_element(contents.begin(), contents.end()), kept, contents.size());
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
