// The template editor's property panel on a node of 60 props (50 plain ones
// and five lists of ten objects of three fields), offscreen: the first build
// of the panel, and one keystroke in a focused text field going through the
// controller and back to the panel, with whether the field kept the focus.
// Prints medians in milliseconds.
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace selvo;
using namespace selvo::ui;
using nlohmann::ordered_json;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using SteadyClock = std::chrono::steady_clock;

double medianMs(int runs, const std::function<void()>& step, bool cpu = false)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        const auto start = SteadyClock::now();
        step();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        times.push_back(cpu ? double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6
                            : std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

ordered_json benchSchema()
{
    ordered_json props = ordered_json::object();
    for (int i = 0; i < 50; ++i) {
        const std::string key = "p" + std::to_string(i);
        const char* type = i % 5 == 0 ? "number" : i % 7 == 0 ? "boolean" : "string";
        props[key] = {{"name", "Prop " + std::to_string(i)}, {"type", type}};
    }
    for (int l = 0; l < 5; ++l)
        props["list" + std::to_string(l)] = {
            {"name", "List " + std::to_string(l)},
            {"type", "array"},
            {"items",
             {{"type", "object"},
              {"propsSchema",
               {{"title", {{"type", "string"}, {"default", "Item"}}}, {"count", {{"type", "number"}}}, {"on", {{"type", "boolean"}}}}}}}};
    return {{"pages", {{"home", {{"name", "Home"}, {"sections", {{"main", {{"name", "Main"}}}}},
                                 {"layout", {{"md", {{{"type", "row"}, {"children", {"main"}}}}}}}}}}},
            {"components", {{"block", {{"name", "Block"}, {"category", "content"}, {"propsSchema", props}}}}}};
}

ordered_json benchDocument()
{
    ordered_json props = ordered_json::object();
    for (int i = 0; i < 50; ++i)
        props["p" + std::to_string(i)] = i % 5 == 0 ? ordered_json(i) : i % 7 == 0 ? ordered_json(true) : ordered_json("Text " + std::to_string(i));
    for (int l = 0; l < 5; ++l) {
        ordered_json items = ordered_json::array();
        for (int k = 0; k < 10; ++k)
            items.push_back({{"title", "Row " + std::to_string(k)}, {"count", k}, {"on", k % 2 == 0}});
        props["list" + std::to_string(l)] = items;
    }
    ordered_json node = {{"type", "block"}, {"instanceId", "block_1"}, {"props", props}, {"children", ordered_json::array()}};
    return {{"pages", {{"home", {{"props", ordered_json::object()},
                                 {"sections", {{"main", {{"props", ordered_json::object()}, {"components", {node}}}}}}}}}},
            {"props", ordered_json::object()}};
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
    const TemplateData document = TemplateData::fromJson(Json(benchDocument()));
    TemplateEditorController controller("md", "home", document, document, raw, TemplateSchema::fromMap(raw));
    controller.selectComponent(0, "main", 0);

    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->resize(320, 900);
    scroll->show();
    PropertyPanel* panel = nullptr;
    const double firstBuild = medianMs(7, [&] {
        delete panel;
        panel = new PropertyPanel(&controller, false, scroll->viewport());
        scroll->setWidget(panel);
        flush();
        panel->repaint();
    });
    std::printf("first build of the panel, 60 props (5 lists of 10 objects): %.2f ms\n", firstBuild);

    auto* field = panel->findChild<QWidget*>(QStringLiteral("propertyField_p1"));
    auto* line = field ? field->findChild<QLineEdit*>(QStringLiteral("propertyInput")) : nullptr;
    if (!line) {
        std::printf("no text field found\n");
        return 1;
    }
    line->setFocus();
    flush();
    const int buildsBefore = panel->builds();
    const auto keystroke = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(line, &release);
        flush();
        panel->repaint();
    };
    const double wall = medianMs(41, keystroke);
    const double cpu = medianMs(41, keystroke, true);
    std::printf("one keystroke through the controller back to the panel: %.2f ms wall, %.2f ms CPU\n", wall, cpu);
    std::printf("panel builds during 82 keystrokes: %d; focused field kept: %s; value written: %zu characters\n",
                panel->builds() - buildsBefore, line->hasFocus() ? "yes" : "no",
                controller.selectedComponent()->props["p1"].value().get<std::string>().size());
    return 0;
}
