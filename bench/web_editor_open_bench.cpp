// The first code editor's opening: from the editor view shown to its editor
// made in the page (the controller attached). Cold is the first editor of a
// process that loaded nothing ahead (the web engine starts, the editor's
// scripts are read); warm is one opened after the page loaded ahead in idle
// time (warmWebMonacoPages). Prints milliseconds: cold once, warm as the
// median of several openings. QT_QPA_PLATFORM picks the platform (offscreen
// by default; xcb under a display measures a real window).
#include "selvo_deroruda/src/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/code_editor/monaco_controller.h"
#include "selvo_deroruda/src/code_editor/monaco_editor.h"
#include "selvo_deroruda/src/code_editor/web/web_monaco_page.h"

#include <QApplication>
#include <QElapsedTimer>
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

// One editor opened in `window`: milliseconds to its editor, or -1.
double openOnce(QWidget& window)
{
    MonacoController controller(QStringLiteral("export default function Hero() {\n  return null;\n}\n"),
                                QStringLiteral("typescript"), MonacoEditorOptions{}, QStringLiteral("vs"));
    QElapsedTimer timer;
    timer.start();
    auto* editor = new MonacoEditor(&controller, &window);
    editor->setGeometry(0, 0, 800, 500);
    editor->show();
    const bool made = spinUntil([&] { return controller.isAttached() || editor->errorText(); }, 60000);
    const double ms = made && !editor->errorText() ? double(timer.nsecsElapsed()) / 1e6 : -1;
    if (editor->errorText())
        std::fprintf(stderr, "editor failed: %s\n", qPrintable(*editor->errorText()));
    auto release = controller.dispose();
    Q_UNUSED(release);
    delete editor;
    return ms;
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

    const double cold = openOnce(window);
    std::printf("web_editor_open cold (nothing loaded ahead): %.0f ms\n", cold);

    warmWebMonacoPages();
    std::vector<double> warm;
    for (int i = 0; i < 5; ++i) {
        if (!spinUntil([] { return hasWarmWebMonacoPage(); }, 60000)) {
            std::printf("web_editor_open: no page loaded ahead\n");
            return 1;
        }
        spinUntil([] { return false; }, 100);  // idle, as between a first frame and a click
        warm.push_back(openOnce(window));
    }
    std::sort(warm.begin(), warm.end());
    std::printf("web_editor_open warm (page loaded ahead): median %.0f ms, min %.0f, max %.0f over %zu\n",
                warm[warm.size() / 2], warm.front(), warm.back(), warm.size());
    stopWarmingWebMonacoPages();
    return 0;
}
