// The AI model lists and the cost calculator over a large remote configuration
// (ai_catalogue_config.h), published through the window's configuration provider.

#include "ai_catalogue_config.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <string>

namespace {

using namespace selvo;
using namespace selvo::ui;

struct Setup {
    Setup()
    {
        scope.install(&window);
        provider = scope.addHolder(new ConfigProvider);
        config = std::make_shared<const AppConfig>(AppConfig::parse(ai_bench::configText()));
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
    const std::string text = ai_bench::configText();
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
    const std::string text = ai_bench::configText();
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
