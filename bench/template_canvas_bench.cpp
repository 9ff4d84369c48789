// The template editor's canvas on a 2,000-node document (400 root components
// over 40 sections, each a container holding a custom node with two slots),
// offscreen: the first show of the whole screen on a handed-in controller
// (frame, section cards, component cards, children areas, slot blocks, right
// panel), the canvas brought up to date after one property edit of a
// selected component and after a selection change, and how many cards those
// made. Prints medians in milliseconds.
#include "template_document_fixture.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/component_card.h"
#include "selvo_deroruda/src/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/template_editor/template_editor_view.h"

#include <QApplication>
#include <QCoroTask>
#include <QScrollArea>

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

// A page "home" laying out the fixture's 40 sections one per row.
template_bench::OrderedJson benchSchema()
{
    template_bench::OrderedJson rows = template_bench::OrderedJson::array();
    template_bench::OrderedJson sections = template_bench::OrderedJson::object();
    for (int s = 0; s < 40; ++s) {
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

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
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

    const Json raw(benchSchema());
    const TemplateData document = TemplateData::fromJson(Json(template_bench::largeDocument()));
    TemplateEditorController controller("md", "home", document, document, raw, TemplateSchema::fromMap(raw));

    std::unique_ptr<TemplateEditorView> view;
    const double firstShow = medianMs(7, [&] {
        view.reset();
        view = std::make_unique<TemplateEditorView>(&controller, TemplateEditorView::OnSave{}, true, std::nullopt);
        view->setParent(&window);
        view->resize(window.size());
        view->show();
        flush();
        view->repaint();
    });
    std::printf("first show of the screen, 2,000 nodes (%d tiles): %.2f ms\n", view->viewport()->tileCount(), firstShow);

    controller.selectComponent(20, "section_20", 5);
    flush();
    int n = 0;
    const auto editOnce = [&] {
        controller.updateComponentProperty("text", Json("Edited " + std::to_string(n++)));
        flush();
        view->frame()->canvasArea()->viewport()->repaint();  // what the window shows of the canvas
    };
    const long long cardsBefore = ComponentCard::madeCount();
    const double edit = medianMs(21, editOnce);
    const double editCpu = medianCpuMs(21, editOnce);
    std::printf("canvas update after a property edit, visible part painted: %.2f ms wall, %.2f ms CPU\n", edit, editCpu);
    int next = 0;
    const auto selectOnce = [&] {
        // Alternately a root component and a slot child inside another root.
        if (next++ % 2 == 0)
            controller.selectComponent(next % 40, "section_" + std::to_string(next % 40), next % 10);
        else
            controller.selectChildPath(next % 40, "section_" + std::to_string(next % 40), next % 10, {0});
        flush();
        view->frame()->canvasArea()->viewport()->repaint();
    };
    const double select = medianMs(21, selectOnce);
    const double selectCpu = medianCpuMs(21, selectOnce);
    std::printf("canvas update after a selection change, visible part painted: %.2f ms wall, %.2f ms CPU\n", select,
                selectCpu);
    std::printf("cards made by 42 edits and 42 selection changes: %lld\n", ComponentCard::madeCount() - cardsBefore);
    view.reset();
    return 0;
}
