// The template editor's AI custom component dialog opened from a section's add
// button, on a machine with a large remote configuration loaded
// (ai_catalogue_config.h): from the call to the dialog's first painted
// frame, and to the dialog settled (the model defaulted and the suggestions
// filled in after that frame). Cold is the first dialog of the process, warm the
// median of several later ones. QT_QPA_PLATFORM picks the platform (offscreen by
// default; xcb under a display measures a real window).
#include "ai_catalogue_config.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_custom_component_dialog.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace selvo;
using namespace selvo::ui;
using nlohmann::ordered_json;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;

ordered_json schema()
{
    return {{"pages", {{"home", {{"name", "Home"}, {"sections", {{"main", {{"name", "Main"}}}}},
                                 {"layout", {{"md", {{{"type", "row"}, {"children", {"main"}}}}}}}}}}},
            {"components", {{"block", {{"name", "Block"}, {"category", "content"}}}}}};
}

ordered_json document()
{
    return {{"pages", {{"home", {{"props", ordered_json::object()},
                                 {"sections", {{"main", {{"props", ordered_json::object()},
                                                         {"components", ordered_json::array()}}}}}}}}},
            {"props", ordered_json::object()}};
}

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Opening {
    double firstFrameMs = 0;
    double settledMs = 0;
};

Opening openOnce(QWidget& window, TemplateEditorController& controller)
{
    QElapsedTimer timer;
    timer.start();
    AICustomComponentDialog* dialog =
        showAICustomComponentDialog(&window, {.controller = &controller,
                                              .hostContext = &window,
                                              .insertTarget = AICustomComponentDialog::InsertTarget{0, "main"}});
    QCoreApplication::processEvents();  // the route shown
    window.repaint();
    Opening out{.firstFrameMs = double(timer.nsecsElapsed()) / 1e6};
    flush();  // what runs after the first frame
    window.repaint();
    out.settledMs = double(timer.nsecsElapsed()) / 1e6;
    if (Route* route = Route::of(dialog))
        route->close(true);
    flush();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RootScope scope;
    QWidget window;
    window.resize(1280, 800);
    scope.install(&window);
    auto* provider = scope.addHolder(new ConfigProvider);
    provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(ai_bench::configText())));
    window.show();
    flush();

    const Json raw(schema());
    const TemplateData data = TemplateData::fromJson(Json(document()));
    TemplateEditorController controller("md", "home", data, data, raw, TemplateSchema::fromMap(raw));

    const Opening cold = openOnce(window, controller);
    std::printf("code models listed: %zu\n", textModelsForCustomComponentCodegen(&window).size());
    std::printf("ai component dialog cold: first frame %.0f ms, settled %.0f ms\n", cold.firstFrameMs, cold.settledMs);
    std::vector<double> frames;
    std::vector<double> settled;
    for (int i = 0; i < 7; ++i) {
        const Opening warm = openOnce(window, controller);
        frames.push_back(warm.firstFrameMs);
        settled.push_back(warm.settledMs);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(settled.begin(), settled.end());
    std::printf("ai component dialog warm (median of 7): first frame %.1f ms, settled %.1f ms\n", frames[3], settled[3]);
    return 0;
}
