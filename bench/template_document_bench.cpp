// The template document on a large storefront: 2,000 nodes over 40 sections,
// with nested slots and inline custom code (about 1 MB of JSON). The editor
// reads it when it opens, writes it on every save, and renews the ids of
// inserted subtrees.
#include "selvo_deroruda/src/template_doc/template_data.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

namespace {

using selvo::Json;
using selvo::OrderedJson;
using selvo::template_doc::TemplateComponent;
using selvo::template_doc::TemplateData;

OrderedJson leaf(const std::string& type, int n)
{
    return {{"type", type},
            {"instanceId", type + "_" + std::to_string(n)},
            {"title", nullptr},
            {"props",
             {{"text", "Free delivery to all 58 wilayas, order number " + std::to_string(n)},
              {"align", "center"},
              {"caption", "Handmade leather, stitched in Tlemcen; returns accepted within seven days"},
              {"size", 14.5},
              {"padding", {{"top", 8}, {"bottom", 8}}}}},
            {"children", OrderedJson::array()}};
}

// Five nodes: a container holding a custom component whose two slots hold a
// text and an image, and a button beside it.
OrderedJson block(int n)
{
    std::string code = "export default function Card({ props, slots }) {\n";
    for (int line = 0; line < 14; ++line)
        code += "  const part" + std::to_string(line) + " = props.title ?? 'Card " + std::to_string(n) + "';\n";
    code += "  return <div className=\"card\">{slots.body}{slots.side}</div>;\n}\n";
    OrderedJson custom = leaf("custom", n * 5 + 1);
    custom["title"] = "Card " + std::to_string(n);
    custom["code"] = code;
    custom["propsSchema"] = {{"title", {{"type", "string"}, {"name", "Title"}}}};
    custom["slotsSchema"] = {{"body", {{"maxChildren", 2}}}, {"side", OrderedJson::object()}};
    custom["slotsLayout"] = {{"md", {{"type", "row"}, {"children", {"body", "side"}}}}};
    custom["slots"] = {{"body", {leaf("text", n * 5 + 2)}}, {"side", {leaf("image", n * 5 + 3)}}};
    OrderedJson container = leaf("container", n * 5);
    container["children"] = {custom, leaf("button", n * 5 + 4)};
    return container;
}

OrderedJson largeDocument()
{
    OrderedJson sections = OrderedJson::object();
    int n = 0;
    for (int s = 0; s < 40; ++s) {
        OrderedJson components = OrderedJson::array();
        for (int b = 0; b < 10; ++b)
            components.push_back(block(n++));  // 50 nodes a section
        sections["section_" + std::to_string(s)] = {{"components", components}};
    }
    return {{"pages", {{"home", {{"props", OrderedJson::object()}, {"sections", sections}}}}},
            {"props", {{"primaryColor", "#6D4C41"}, {"fontFamily", "Alexandria"}}}};
}

void BM_ReadDocument(benchmark::State& state)
{
    const Json json(largeDocument());
    for (auto _ : state) {
        TemplateData data = TemplateData::fromJson(json);
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(json.dump().size());
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

void BM_ParseTextAndRead(benchmark::State& state)
{
    const std::string text = Json(largeDocument()).dump();
    for (auto _ : state) {
        TemplateData data = TemplateData::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ParseTextAndRead)->Unit(benchmark::kMillisecond);

void BM_WriteDocument(benchmark::State& state)
{
    const TemplateData data = TemplateData::fromJson(Json(largeDocument()));
    for (auto _ : state) {
        Json json = data.toJson();
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_WriteDocumentText(benchmark::State& state)
{
    const TemplateData data = TemplateData::fromJson(Json(largeDocument()));
    for (auto _ : state) {
        std::string text = data.toJson().dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteDocumentText)->Unit(benchmark::kMillisecond);

// A grid of 40 blocks: 201 nodes renewed in one call.
void BM_FreshIds200(benchmark::State& state)
{
    OrderedJson grid = leaf("grid", 0);
    for (int b = 0; b < 40; ++b)
        grid["children"].push_back(block(b));
    const TemplateComponent node = TemplateComponent::fromJson(Json(grid));
    for (auto _ : state) {
        TemplateComponent renewed = node.withFreshInstanceIds();
        benchmark::DoNotOptimize(renewed);
    }
}
BENCHMARK(BM_FreshIds200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
