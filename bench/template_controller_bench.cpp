// The template editor controller on the large storefront document: a property
// edit four levels deep, and a duplicate and a copy of a 50-node subtree.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "bench/template_document_fixture.h"

#include <benchmark/benchmark.h>

namespace {

using selvo::Json;
using selvo::template_doc::TemplateData;
using selvo::template_doc::TemplateEditorController;
using selvo::template_doc::TemplateSchema;
using template_bench::OrderedJson;

// The large document with a section "deep" (grid > container > container >
// text) and a section "big" (one grid holding ten five-node blocks).
std::unique_ptr<TemplateEditorController> controller()
{
    OrderedJson doc = template_bench::largeDocument();
    OrderedJson text = template_bench::leaf("text", 90001);
    OrderedJson inner = template_bench::leaf("container", 90002);
    inner["children"] = OrderedJson::array({text});
    OrderedJson outer = template_bench::leaf("container", 90003);
    outer["children"] = OrderedJson::array({inner});
    OrderedJson grid = template_bench::leaf("grid", 90004);
    grid["children"] = OrderedJson::array({outer});
    OrderedJson big = template_bench::leaf("grid", 90005);
    for (int b = 0; b < 10; ++b)
        big["children"].push_back(template_bench::block(90100 + b));
    doc["pages"]["home"]["sections"]["deep"] = {{"components", {grid}}};
    doc["pages"]["home"]["sections"]["big"] = {{"components", {big}}};
    doc["pages"]["other"] = {{"props", OrderedJson::object()}, {"sections", OrderedJson::object()}};
    const TemplateData data = TemplateData::fromJson(Json(doc));
    return std::make_unique<TemplateEditorController>("sm", "home", data, data, Json::object(), TemplateSchema());
}

void BM_PropertyEditFourLevelsDeep(benchmark::State& state)
{
    auto c = controller();
    c->selectChildPath(0, "deep", 0, {0, 0, 0});
    int n = 0;
    for (auto _ : state)
        c->updateComponentProperty("size", Json(++n));
}
BENCHMARK(BM_PropertyEditFourLevelsDeep)->Unit(benchmark::kMicrosecond);

void BM_DuplicateFiftyNodes(benchmark::State& state)
{
    auto c = controller();
    for (auto _ : state) {
        c->duplicateComponent(0, "big", 0);
        state.PauseTiming();
        c->removeComponent("big", 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicateFiftyNodes)->Unit(benchmark::kMicrosecond);

void BM_CopyFiftyNodesToOtherPage(benchmark::State& state)
{
    auto c = controller();
    for (auto _ : state) {
        c->copyRootComponentToOtherPageSection(0, "big", "other", "body");
        state.PauseTiming();
        c->setPage("other");
        c->removeComponent("body", 0);
        c->setPage("home");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFiftyNodesToOtherPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
