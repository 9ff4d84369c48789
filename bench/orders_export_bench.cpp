// The orders export's file texts for 10,000 realistic orders: CSV and JSON.
#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/orders/order_actions/order_export_writers.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace selvo;
using namespace selvo::ui;

std::string exportOrderText(int i)
{
    const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
    char created[40];
    std::snprintf(created, sizeof created, "2026-%02d-%02dT%02d:%02d:00.000Z", month, day, i % 24, i % 60);
    static const char* statuses[] = {"draft", "pending", "review", "accepted", "processing", "completed", "cancelled"};
    const std::string n = std::to_string(i);
    return std::string(R"({"id":"ord_)") + n + R"(_k2x9","createdAt":")" + created + R"(","updatedAt":")" + created +
           R"(","metadata":{"delivery":{"service":"ecotrack","payload":{"tracking":"TRK)" + n + R"("}}},)" +
           R"("customerName":"Customer )" + n + R"( Benali","customerPhone":"0550)" + std::to_string(100000 + i) +
           R"(","customerEmail":"c)" + n + R"(@example.dz","customerNote":")" + (i % 9 == 0 ? "=1+2, merci" : "Appeler avant 18h") +
           R"(","internalNote":"line one\nline two","shippingAddress":")" + std::to_string(i % 120) +
           R"( rue des Oliviers","shippingCity":"3","shippingState":")" + std::to_string(1 + i % 58) +
           R"(","shippingCountry":"DZ","shippingType":"home","tags":["vip","promo"],"items":[{"productId":"p)" + std::to_string(i % 30) +
           R"(","productName":"Robe kabyle","variantPath":"M / Rouge","quantity":2,"price":6500},{"productId":"p2","productName":"Foulard","quantity":1,"price":1200.5}],)" +
           R"("subtotal":14200.5,"shippingPrice":600,"total":14800.5,"calculatedTotal":14800.5,"discount":0,"coupon":"RAMADAN","storeId":"s1","source":"meta","status":")" +
           statuses[i % 7] + R"(","paymentStatus":"paid","deliveryStatus":"delivering","customFields":{"size":"M","gift":true}})";
}

const ExportOrders& exportOrders()
{
    static const ExportOrders orders = [] {
        ExportOrders out;
        for (int i = 0; i < 10000; ++i)
            out.push_back(std::make_shared<const Order>(parseModel<Order>(exportOrderText(i))));
        return out;
    }();
    return orders;
}

void BM_OrdersCsv(benchmark::State& state)
{
    const ExportOrders& orders = exportOrders();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ordersToCsv(orders);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_OrdersCsv)->Unit(benchmark::kMillisecond);

void BM_OrdersJson(benchmark::State& state)
{
    const ExportOrders& orders = exportOrders();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ordersToJson(orders);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_OrdersJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
