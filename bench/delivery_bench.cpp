// Hands 500 orders to ZR Express and to Yalidine through sendMany against an
// in-process stand-in server (fresh reads, the courier call and one order update
// per order included) and prints orders per second and the longest stall seen by
// a 10 ms event-loop probe.
#include "bench/stand_in_bench.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace selvo;
using nlohmann::ordered_json;

namespace {

constexpr int kOrders = 500;

std::vector<Order> seedBenchOrders(testing::StandInServer& server, const std::string& prefix)
{
    std::vector<Order> orders;
    for (int i = 0; i < kOrders; ++i) {
        const std::string id = prefix + std::to_string(i);
        server.put("orders", ordered_json{{"id", id}, {"createdAt", "2024-05-01T10:00:00.000Z"},
                                          {"updatedAt", "2024-05-01T10:00:00.000Z"}, {"metadata", ordered_json::object()},
                                          {"items", ordered_json::array()}, {"subtotal", 2000}, {"total", 2400},
                                          {"calculatedTotal", 2400}, {"storeId", "s1"}, {"status", "accepted"}});
        Order order;
        order.id = id;
        order.storeId = "s1";
        orders.push_back(order);
    }
    return orders;
}

template <class Run>
void measure(const char* name, Run run)
{
    bench::StallProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    const std::size_t created = run();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    probe.stop();
    std::printf("%-10s %zu of %d orders created and recorded in %.2f s: %.0f orders/s, longest event-loop stall %lld ms\n",
                name, created, kOrders, seconds, kOrders / seconds, static_cast<long long>(probe.longest()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::StandInServer server;
    bench::startSignedIn(server);

    const auto zrOrders = seedBenchOrders(server, "z");
    std::vector<ParcelSendRequest> zrRequests;
    for (const auto& order : zrOrders)
        zrRequests.push_back({.externalId = order.id, .customer = {.name = "Client", .phone = {.number1 = "0555"}},
                              .deliveryAddress = {.street = "rue", .country = "DZ"}, .amount = 2400, .stateCode = "16"});
    ZrexpressDeliveryService zr({}, sv.client, "s1");
    measure("zrexpress", [&] { return testing::runTask(zr.sendMany(zrOrders, zrRequests)).created.size(); });

    const auto yalOrders = seedBenchOrders(server, "y");
    std::vector<YalidineOrderCreateRequest> yalRequests;
    for (const auto& order : yalOrders)
        yalRequests.push_back({.orderId = order.id, .firstName = "Client", .contactPhone = "0555"});
    YalidineDeliveryService yalidine({}, sv.client);
    measure("yalidine", [&] { return testing::runTask(yalidine.sendMany(yalOrders, yalRequests)).created.size(); });
    server.stop();
    return 0;
}
