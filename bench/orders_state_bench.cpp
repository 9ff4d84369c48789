// The orders state on 10,000 held orders: client filtering, a search, a page
// merged, an add and an edit by id, and the dated rows rebuilt. The resident
// cost of a held order is printed once.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/orders/state/date_separators.h"
#include "selvo_deroruda/src/orders/state/orders_state.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>

namespace {

using namespace selvo;
using namespace selvo::ui;

std::string orderText(int i)
{
    const int day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2026 - i / 4000;
    char created[40];
    std::snprintf(created, sizeof created, "%04d-%02d-%02dT%02d:%02d:00.000Z", year, month, day, i % 24, i % 60);
    static const char* statuses[] = {"draft", "pending", "review", "accepted", "processing", "completed", "cancelled"};
    static const char* sources[] = {"meta", "tiktok", "google", "direct"};
    return std::string(R"({"id":"o)") + std::to_string(i) + R"(","createdAt":")" + created + R"(","updatedAt":")" + created
         + R"(","metadata":{"history":[{"createdAt":")" + created + R"(","status":"pending","deliveryStatus":"pending","paymentStatus":"unpaid","message":"Created","code":"order.create","userId":"u)"
         + std::to_string(i % 5) + R"("}],"customOrderTagHistories":[{"userId":"u1","tag":{"name":"VIP","color":4294947584},"createdAt":")"
         + created + R"("}],"delivery":{"service":"ecotrack","tracking":"TRK)" + std::to_string(i) + R"("}},)"
         + R"("customerName":"Customer )" + std::to_string(i) + R"( Benali","customerPhone":"0550)" + std::to_string(100000 + i)
         + R"(","customerEmail":"c)" + std::to_string(i) + R"(@example.dz","shippingAddress":")" + std::to_string(i % 120)
         + R"( rue des Oliviers","shippingCity":"3","shippingState":")" + std::to_string(1 + i % 58)
         + R"(","shippingCountry":"DZ","items":[{"productId":"p)" + std::to_string(i % 30)
         + R"(","productName":"Robe kabyle","quantity":2,"price":6500}],"subtotal":13000,"shippingPrice":600,"total":13600,"calculatedTotal":13600,"storeId":"s1","source":")"
         + sources[i % 4] + R"(","status":")" + statuses[i % 7] + R"(","paymentStatus":"paid","deliveryStatus":"delivering"})";
}

const OrderRefs& heldOrders()
{
    static const OrderRefs orders = [] {
        const std::size_t before = mallinfo2().uordblks;
        OrderRefs out;
        out.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            out.push_back(std::make_shared<const Order>(parseModel<Order>(orderText(i))));
        for (const auto& o : out)
            (void)o->metadata.json();  // the filters read metadata: count it built
        const std::size_t after = mallinfo2().uordblks;
        std::printf("resident per held order: %.0f bytes\n", double(after - before) / 10000.0);
        return out;
    }();
    return orders;
}

void BM_ApplyToFourFilters(benchmark::State& state)
{
    const OrderRefs& orders = heldOrders();
    OrderListFilters f{.status = OrderStatus::completed, .paymentStatus = PaymentStatus::paid,
                       .tags = std::vector<std::string>{"VIP"}, .member = StoreMember{.userId = "u3"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(f.applyTo(orders));
}
BENCHMARK(BM_ApplyToFourFilters)->Unit(benchmark::kMillisecond);

void BM_SearchThreeLetters(benchmark::State& state)
{
    const OrderRefs& orders = heldOrders();
    OrderListFilters f{.search = "ben"};
    for (auto _ : state)
        benchmark::DoNotOptimize(f.applyTo(orders));
}
BENCHMARK(BM_SearchThreeLetters)->Unit(benchmark::kMillisecond);

void BM_MergePageOf20(benchmark::State& state)
{
    const OrderRefs& orders = heldOrders();
    const OrderRefs held(orders.begin(), orders.begin() + 9980);
    const OrderRefs page(orders.end() - 20, orders.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeOrdersPage(held, page, 2));
}
BENCHMARK(BM_MergePageOf20)->Unit(benchmark::kMillisecond);

void BM_AddAndEditById(benchmark::State& state)
{
    const std::optional<OrderRefs> orders = heldOrders();
    const OrderRef added = std::make_shared<const Order>(parseModel<Order>(orderText(20000)));
    const OrderRef edited = std::make_shared<const Order>(parseModel<Order>(orderText(5000)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(upsertOrder(orders, added));
        benchmark::DoNotOptimize(upsertOrder(orders, edited));
    }
}
BENCHMARK(BM_AddAndEditById)->Unit(benchmark::kMillisecond);

void BM_DatedRows(benchmark::State& state)
{
    const OrderRefs& orders = heldOrders();
    const DateSeparatorTexts texts{"Today", "Yesterday", "This Week", "Last Week", "This Month", "Last Month",
                                   "{months} months ago", "1 year ago", "{years} years ago"};
    for (auto _ : state)
        benchmark::DoNotOptimize(buildOrdersWithDateSeparators(orders, QDate(2026, 12, 15), texts));
}
BENCHMARK(BM_DatedRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
