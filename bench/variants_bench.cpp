// The variants wizard's tree for 4 attributes of 10 values (10,000 combinations):
// building it, writing its JSON and reading that back.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"

#include <benchmark/benchmark.h>

using namespace selvo;
using namespace selvo::ui::variants;

namespace {

std::vector<VariantAttribute> fourByTen()
{
    std::vector<VariantAttribute> attributes;
    const VariantOptionType types[] = {VariantOptionType::color, VariantOptionType::text, VariantOptionType::image,
                                       VariantOptionType::text};
    for (int a = 0; a < 4; ++a) {
        VariantAttribute attribute{QStringLiteral("Attribute %1").arg(a), types[a], {}, a % 2 == 0};
        for (int v = 0; v < 10; ++v) {
            if (types[a] == VariantOptionType::color)
                attribute.values.append(QStringLiteral("Colour %1|#%2").arg(v).arg(0x102030 * (v + 1), 6, 16, QLatin1Char('0')));
            else if (types[a] == VariantOptionType::image)
                attribute.values.append(QStringLiteral("Photo %1|/media/p/%1.webp").arg(v));
            else
                attribute.values.append(QStringLiteral("Value %1").arg(v));
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

const std::function<QString()> kSku = [] { return ui::skug(); };

void BM_BuildTree(benchmark::State& state)
{
    const auto attributes = fourByTen();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildVariantFromAttributes(attributes, kSku));
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

void BM_WriteJson(benchmark::State& state)
{
    const auto tree = *buildVariantFromAttributes(fourByTen(), kSku);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tree.toJson().dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteJson)->Unit(benchmark::kMillisecond);

void BM_ReadJson(benchmark::State& state)
{
    const std::string text = buildVariantFromAttributes(fourByTen(), kSku)->toJson().dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseModel<ProductVariant>(text));
}
BENCHMARK(BM_ReadJson)->Unit(benchmark::kMillisecond);

// The three together, as a save and reload of the wizard's tree.
void BM_BuildWriteRead(benchmark::State& state)
{
    const auto attributes = fourByTen();
    for (auto _ : state) {
        const auto tree = buildVariantFromAttributes(attributes, kSku);
        const std::string text = tree->toJson().dump();
        benchmark::DoNotOptimize(parseModel<ProductVariant>(text));
    }
}
BENCHMARK(BM_BuildWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
