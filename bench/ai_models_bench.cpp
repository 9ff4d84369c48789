// The AI model lists and the cost calculator over a large remote
// configuration: 3,000 catalogue rows (text, image and speech) and 200
// configured models, published through the window's configuration provider.

#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/remote_config/config_provider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <string>

namespace {

using namespace selvo;
using namespace selvo::ui;

std::string configText()
{
    std::string models;
    for (int i = 0; i < 200; ++i) {
        const char* kind = i % 3 == 0 ? "image" : i % 3 == 1 ? "text" : "voice";
        models += (i ? "," : "") + std::string(R"({"id": "cfg-)") + std::to_string(i) + R"(", "name": "Configured )"
                  + std::to_string(i) + R"(", "description": "", "capabilities": [")" + kind
                  + R"("], "pricing": [{"input": 1, "output": 2, "unit": "tokens"}], "localCost": 3, "active": true})";
    }
    std::string rows;
    for (int i = 0; i < 3000; ++i) {
        const int id = i % 10 == 0 ? i / 10 : 1000 + i;  // a tenth share an id with a configured model
        std::string row = R"({"id": ")" + std::string(i % 10 == 0 ? "cfg-" : "row-") + std::to_string(id)
                          + R"(", "provider_slug": "google", "name": "Row )" + std::to_string(i) + '"';
        if (i % 3 == 0)
            row += R"(, "output_modalities": ["image"], "pricing": {"image_output": "0.04",
                "image_output_per_size_usd": {"1K": 0.04, "2K": 0.08}},
                "capabilities": {"image_generation": {"output_size_tiers": ["1K", "2K"]}})";
        else if (i % 3 == 1)
            row += R"(, "output_modalities": ["text"], "pricing": {"prompt": "0.000001", "completion": "0.000004"})";
        else
            row += R"(, "output_modalities": ["audio"])";
        rows += (i ? "," : "") + row + "}";
    }
    return R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [],
        "languages": [], "aiModels": {"exchangeRate": 250, "models": [)"
           + models + R"(]}, "models": {"providers": [{"slug": "google", "kind": "google", "baseUrl": "https://g"}],
        "data": [)" + rows + "]}}";
}

struct Setup {
    Setup()
    {
        scope.install(&window);
        provider = scope.addHolder(new ConfigProvider);
        config = std::make_shared<const AppConfig>(AppConfig::parse(configText()));
        provider->publish(config);
    }
    RootScope scope;
    QWidget window;
    ConfigProvider* provider = nullptr;
    std::shared_ptr<const AppConfig> config;
};

Setup& setup()
{
    static Setup* s = new Setup;
    return *s;
}

void BM_UnifiedTextModels(benchmark::State& state)
{
    setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(unifiedTextModels(&setup().window));
    state.SetLabel(std::to_string(unifiedTextModels(&setup().window).size()) + " models");
}

void BM_UnifiedImageModels(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(unifiedImageModels(&setup().window));
}

void BM_UnifiedVoiceModels(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(unifiedVoiceModels(&setup().window));
}

void BM_CodegenTextModels(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(textModelsForCustomComponentCodegen(&setup().window));
}

void BM_MergedCalculatorMap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mergedAiModelsConfigJson(setup().config.get()));
}

// The first reading of a new configuration: the lists built from the rows.
void BM_ListsForNewConfig(benchmark::State& state)
{
    Setup& s = setup();
    const std::string text = configText();
    for (auto _ : state) {
        state.PauseTiming();
        s.provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(text)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(unifiedTextModels(&s.window));
        benchmark::DoNotOptimize(unifiedImageModels(&s.window));
        benchmark::DoNotOptimize(unifiedVoiceModels(&s.window));
    }
    s.provider->publish(s.config);
    state.SetLabel("text + image + voice");
}

// A fresh configuration object each time: the merge and the parse.
void BM_AiCalculatorForNewConfig(benchmark::State& state)
{
    const std::string text = configText();
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_shared<const AppConfig>(AppConfig::parse(text));
        state.ResumeTiming();
        benchmark::DoNotOptimize(aiCalculatorForConfig(config));
    }
}

// The same configuration again: the kept calculator.
void BM_AiCalculatorForSameConfig(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(aiCalculatorFor(&setup().window));
}

BENCHMARK(BM_UnifiedTextModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnifiedImageModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnifiedVoiceModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodegenTextModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListsForNewConfig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergedCalculatorMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiCalculatorForNewConfig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiCalculatorForSameConfig)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
