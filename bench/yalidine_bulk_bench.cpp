// Opens the Yalidine bulk dialog over 500 orders (offscreen, in-process stand-in
// server) and sends them; prints the time to open, the most preparation requests
// in flight, orders per second of the send and the longest stall seen by a 10 ms
// event-loop probe over the whole run.
#include "bench/paint_warm_up.h"
#include "bench/stand_in_bench.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace selvo;
using nlohmann::ordered_json;

namespace {

constexpr int kOrders = 500;

}  // namespace

using bench::waitUntil;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    bench::startSignedIn(server);
    bench::BenchOrderShape shape;
    shape.city = [](int i) { return std::to_string(1 + i % 57); };
    const std::vector<Order> orders = bench::seedOrders(server, "yb", kOrders, shape);
    const Store store = parseModel<Store>(server.find("stores", "s1").value().dump());

    auto inFlight = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/(cities|states)", [inFlight, most](const testing::LoggedRequest&) -> std::optional<testing::Answer> {
        const int now = ++*inFlight;
        int seen = most->load();
        while (now > seen && !most->compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --*inFlight;
        return std::nullopt;
    });

    ui::RootScope scope;
    testing::runTask(scope.setLanguage(i18n::AppLocale::en));
    QWidget window;
    window.resize(1280, 800);
    scope.install(&window);
    window.show();

    bench::warmUpTextDrawing();
    bench::StallProbe probe;
    probe.start();

    QElapsedTimer clock;
    clock.start();
    auto opening = ui::showBulkSendToYalidineDialog(&window, orders, store, ui::sdkDeliveryCalls());
    const bool opened = waitUntil([&] { return window.findChild<ui::YalidineBulkSend*>() != nullptr; }, 120000);
    const double openSeconds = double(clock.elapsed()) / 1000.0;
    const int mostInFlight = most->load();
    if (!opened) {
        std::printf("the dialog did not open\n");
        return 1;
    }
    auto* bulk = window.findChild<ui::YalidineBulkSend*>();
    waitUntil([] { return false; }, 200);
    clock.restart();
    auto sending = bulk->sendOrders();
    waitUntil([&] { return !bulk->sendingAll(); }, 120000);
    const double sendSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    std::printf("opened over %d orders in %.2f s (at most %d preparation requests in flight)\n", kOrders, openSeconds,
                mostInFlight);
    std::printf("sent %d of %d orders in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n", bulk->successCount(),
                kOrders, sendSeconds, kOrders / sendSeconds, static_cast<long long>(probe.longest()));
    return 0;
}
