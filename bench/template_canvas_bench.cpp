// The template editor's canvas on a 2,000-node document (400 root components
// over 40 sections, each a container holding a custom node with two slots)
// and on a 10,000-node one (200 sections),
// offscreen: the first show of the whole screen on a handed-in controller
// (frame, the painted canvas with its section cards, component cards,
// children areas and slot blocks, right panel), the canvas brought up to date
// after one property edit of a selected component and after a selection
// change, how many canvas items those made, and the peak resident memory
// after each; then the same two updates of the canvas alone in its scroll
// area (no inspector beside it rebuilding its fields). Prints medians in
// milliseconds. With --small only the 2,000-node document (under callgrind:
// --toggle-collect on a step's lambda gives its instructions alone).
#include "template_document_fixture.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

#include <QApplication>
#include <QCoroTask>
#include <QEvent>
#include <QScrollArea>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace selvo;
using namespace selvo::ui;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using SteadyClock = std::chrono::steady_clock;

double medianMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = SteadyClock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same on the main thread's CPU clock: the step's own cost, apart from
// waits for the loaded machine.
double medianCpuMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        step();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        times.push_back(double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A page "home" laying out the fixture's sections one per row.
template_bench::OrderedJson benchSchema(int sectionCount)
{
    template_bench::OrderedJson rows = template_bench::OrderedJson::array();
    template_bench::OrderedJson sections = template_bench::OrderedJson::object();
    for (int s = 0; s < sectionCount; ++s) {
        const std::string id = "section_" + std::to_string(s);
        rows.push_back({{"type", "row"}, {"children", {id}}});
        sections[id] = {{"name", "Section " + std::to_string(s)}};
    }
    return {{"name", "Bench"},
            {"components", {{"container", {{"name", "Container"}, {"category", "layout"}}},
                            {"text", {{"name", "Text"}, {"category", "content"}}}}},
            {"pages", {{"home", {{"name", "Home"}, {"sections", sections}, {"layout", {{"md", rows}}}}}}},
            {"propsSchema", template_bench::OrderedJson::object()}};
}

// The process's peak resident memory so far, in MB.
double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// One document of `sectionCount` sections (50 nodes each) on the shown window.
void run(QWidget& window, int sectionCount, int showRuns, int stepRuns)
{
    const int nodes = sectionCount * 50;
    const Json raw(benchSchema(sectionCount));
    const TemplateData document = TemplateData::fromJson(Json(template_bench::largeDocument(sectionCount)));
    TemplateEditorController controller("md", "home", document, document, raw, TemplateSchema::fromMap(raw));

    std::unique_ptr<TemplateEditorView> view;
    const double firstShow = medianMs(showRuns, [&] {
        view.reset();
        view = std::make_unique<TemplateEditorView>(&controller, TemplateEditorView::OnSave{}, true, std::nullopt);
        view->setParent(&window);
        view->resize(window.size());
        view->show();
        flush();
        view->repaint();
    });
    std::printf("%d nodes (%d tiles): first show of the screen %.2f ms\n", nodes, view->viewport()->tileCount(), firstShow);

    // What the window shows of the canvas, the canvas itself too: it is
    // opaque, so a repaint of what lies under it alone would not reach it.
    const auto paintShown = [&] {
        view->viewport()->update();
        view->frame()->canvasArea()->viewport()->repaint();
    };
    controller.selectComponent(20, "section_20", 5);
    flush();
    int n = 0;
    const auto editOnce = [&] {
        controller.updateComponentProperty("text", Json("Edited " + std::to_string(n++)));
        flush();
        paintShown();
    };
    long long itemsBefore = EditorViewport::itemsMade();
    const double edit = medianMs(stepRuns, editOnce);
    const double editCpu = medianCpuMs(stepRuns, editOnce);
    std::printf("canvas update after a property edit, visible part painted: %.2f ms wall, %.2f ms CPU\n", edit, editCpu);
    const long long editItems = EditorViewport::itemsMade() - itemsBefore;
    itemsBefore = EditorViewport::itemsMade();
    int next = 0;
    const auto selectStep = [&] {
        // Alternately a root component and a layout child inside another root.
        if (next++ % 2 == 0)
            controller.selectComponent(next % 40, "section_" + std::to_string(next % 40), next % 10);
        else
            controller.selectChildPath(next % 40, "section_" + std::to_string(next % 40), next % 10, {0});
        flush();
    };
    const auto selectOnce = [&] {
        selectStep();
        paintShown();
    };
    const double select = medianMs(stepRuns, selectOnce);
    const double selectCpu = medianCpuMs(stepRuns, selectOnce);
    std::printf("canvas update after a selection change, visible part painted: %.2f ms wall, %.2f ms CPU\n", select,
                selectCpu);
    std::printf("canvas items made by %d edits: %lld, by %d selection changes: %lld\n", 2 * stepRuns, editItems,
                2 * stepRuns, EditorViewport::itemsMade() - itemsBefore);
    std::printf("peak resident memory so far: %.0f MB\n", peakResidentMb());
    view.reset();
    flush();

    QScrollArea area(&window);
    area.setWidgetResizable(true);
    area.setWidget(new EditorViewport(&controller));
    area.resize(1111, 900);  // the canvas column of the screen above
    area.show();
    flush();
    const auto paintCanvas = [&] {
        area.widget()->update();
        area.viewport()->repaint();
    };
    controller.selectComponent(20, "section_20", 5);
    flush();
    const double aloneEdit = medianCpuMs(stepRuns, [&] {
        controller.updateComponentProperty("text", Json("Edited " + std::to_string(n++)));
        flush();
        paintCanvas();
    });
    next = 0;
    const double aloneSelect = medianCpuMs(stepRuns, [&] {
        selectStep();
        paintCanvas();
    });
    std::printf("the canvas alone, visible part painted: %.2f ms CPU after a property edit, %.2f ms CPU after a "
                "selection change\n",
                aloneEdit, aloneSelect);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RootScope scope;
    QWidget window;
    window.resize(1440, 900);
    scope.install(&window);
    window.show();
    flush();

    run(window, 40, 7, 21);
    if (!QCoreApplication::arguments().contains(QStringLiteral("--small")))
        run(window, 200, 3, 9);
    return 0;
}
