// The products list on 2,000 loaded products: the client filter with a status
// and a three-letter search, the sync decision for 20 changes and for a
// reorder, a page appended and an update applied.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace selvo;
using namespace selvo::ui;

std::string productText(int i)
{
    static const char* statuses[] = {"draft", "published", "archived", "unlisted"};
    static const char* names[] = {"Robe kabyle", "Caftan brodé", "Huile d'argan", "Tapis berbère", "Savon à l'olive"};
    return std::string(R"({"id":"p)") + std::to_string(i) + R"(","createdAt":"2025-03-01T10:00:00.000Z","updatedAt":"2025-03-01T10:00:00.000Z",)"
         + R"("slug":"product-)" + std::to_string(i) + R"(","name":")" + names[i % 5] + " " + std::to_string(i)
         + R"(","photoUrl":"https://cdn.example/p)" + std::to_string(i) + R"(.png","media":[],"storeId":"s1","price":)"
         + std::to_string(1000 + i) + R"(,"discount":100,"stock":)" + std::to_string(i % 200) + R"(,"sku":"P-)" + std::to_string(100000 + i)
         + R"(","description":"Fait main, taille unique.","status":")" + statuses[i % 4]
         + R"(","type":"physical","metadata":{"initialStock":150},"lor":{"lastSync":"2025-03-01T10:00:00.000Z","lastItemDate":"","totalOrders":12,)"
         + R"("data":[{"completed":1,"cancelled":0,"rest":1},{"completed":2,"cancelled":1,"rest":0},{"completed":0,"cancelled":0,"rest":0},)"
         + R"({"completed":3,"cancelled":0,"rest":1},{"completed":1,"cancelled":0,"rest":0},{"completed":0,"cancelled":1,"rest":0},)"
         + R"({"completed":1,"cancelled":0,"rest":0},{"completed":0,"cancelled":0,"rest":0}]}})";
}

const std::vector<Product>& loadedProducts()
{
    static const std::vector<Product> products = [] {
        std::vector<Product> out;
        for (int i = 0; i < 2000; ++i)
            out.push_back(parseModel<Product>(productText(i)));
        return out;
    }();
    return products;
}

void BM_ApplyToStatusAndSearch(benchmark::State& state)
{
    const ProductListFilters filters{.statuses = {ProductStatus::published}};
    const std::optional<std::string> search = std::string("rob");
    for (auto _ : state)
        benchmark::DoNotOptimize(filters.applyTo(loadedProducts(), search));
}
BENCHMARK(BM_ApplyToStatusAndSearch)->Unit(benchmark::kMillisecond);

void BM_SyncDecisionTwentyChanges(benchmark::State& state)
{
    const std::vector<std::string> current = products_list::idsOf(loadedProducts());
    std::vector<std::string> target = current;
    for (int i = 0; i < 10; ++i)
        target.erase(target.begin() + 100 * i);
    for (int i = 0; i < 10; ++i)
        target.insert(target.begin() + 50 * i, "new" + std::to_string(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(products_list::planSync(current, target, true));
}
BENCHMARK(BM_SyncDecisionTwentyChanges)->Unit(benchmark::kMillisecond);

void BM_SyncDecisionReorder(benchmark::State& state)
{
    const std::vector<std::string> current = products_list::idsOf(loadedProducts());
    std::vector<std::string> target = current;
    std::reverse(target.begin() + 500, target.begin() + 1500);
    for (auto _ : state)
        benchmark::DoNotOptimize(products_list::planSync(current, target, true));
}
BENCHMARK(BM_SyncDecisionReorder)->Unit(benchmark::kMillisecond);

void BM_AppendPage(benchmark::State& state)
{
    std::vector<Product> page;
    for (int i = 1990; i < 2010; ++i)
        page.push_back(parseModel<Product>(productText(i)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Product> loaded(loadedProducts().begin(), loadedProducts().begin() + 1990);
        state.ResumeTiming();
        products_list::appendPage(loaded, page);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_AppendPage)->Unit(benchmark::kMillisecond);

void BM_ApplyUpdate(benchmark::State& state)
{
    std::vector<Product> loaded = loadedProducts();
    const Json body = Json::parse(R"({"storeId":"s1","status":"unlisted"})");
    for (auto _ : state)
        benchmark::DoNotOptimize(products_list::applyUpdate(loaded, body, "p1500"));
}
BENCHMARK(BM_ApplyUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
