// The template document on a large storefront: 2,000 nodes over 40 sections,
// with nested slots and inline custom code (about 1 MB of JSON). The editor
// reads it when it opens, writes it on every save, and renews the ids of
// inserted subtrees.
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "bench/template_document_fixture.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

namespace {

using selvo::Json;
using selvo::OrderedJson;
using selvo::template_doc::TemplateComponent;
using selvo::template_doc::TemplateData;
using template_bench::block;
using template_bench::largeDocument;
using template_bench::leaf;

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
