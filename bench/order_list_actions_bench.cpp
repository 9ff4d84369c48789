// Changes the status of 500 selected orders the way the selection toolbar does
// (one PUT at a time, each answer awaited) against an in-process stand-in
// server, while a 16 ms frame timer repaints a widget. Prints the wall time per
// order, the main thread's own CPU time per order (the server answers on its
// own threads) and the longest gap between two frames.
#include "bench/bench_session.h"
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

using namespace selvo;
using nlohmann::ordered_json;

namespace {

constexpr int kOrders = 500;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    bench::startDemoSession(server, SELVO_SEED_DIR);

    std::vector<ui::OrderRef> selected;
    for (int i = 0; i < kOrders; ++i) {
        const ordered_json o = {{"id", "o35" + std::to_string(1000 + i)}, {"createdAt", "2024-05-01T10:00:00.000Z"},
                                {"updatedAt", "2024-05-01T10:00:00.000Z"}, {"metadata", ordered_json::object()},
                                {"customerName", "Client " + std::to_string(i)}, {"customerPhone", "0550000000"},
                                {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 2000}}}},
                                {"subtotal", 2000}, {"total", 2400}, {"calculatedTotal", 2400}, {"storeId", "s1"},
                                {"status", "pending"}};
        server.put("orders", o);
        selected.push_back(std::make_shared<const Order>(parseModel<Order>(o.dump())));
    }

    // The frames the interface would draw meanwhile.
    QWidget frame;
    frame.resize(800, 600);
    frame.show();
    qint64 longestGap = 0;
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    QTimer frames;
    frames.setInterval(16);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceFrame.elapsed());
        sinceFrame.restart();
        frame.repaint();
    });
    frames.start();

    server.clearLog();
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = threadCpuMs();
    const ui::ListActionsCallsRef calls = ui::sdkListActionsCalls();
    const std::optional<QString> failure =
        testing::runTask(ui::changeOrdersStatus(calls, selected, OrderStatus::accepted));
    const double cpu = threadCpuMs() - cpuBefore;
    const double elapsed = double(wall.elapsed());
    frames.stop();

    std::size_t puts = 0;
    for (const auto& request : server.requests())
        puts += request.method == "PUT" ? 1 : 0;
    std::printf("status change: %d orders, %zu PUT requests, %s\n", kOrders, puts,
                failure ? qPrintable(*failure) : "all answered");
    std::printf("wall %.0f ms (%.2f ms per order), app's own CPU %.0f ms (%.3f ms per order)\n", elapsed,
                elapsed / kOrders, cpu, cpu / kOrders);
    std::printf("longest gap between 16 ms frames: %lld ms (a stall past one frame: %lld ms)\n",
                static_cast<long long>(longestGap), static_cast<long long>(std::max<qint64>(0, longestGap - 16)));
    return failure ? 1 : 0;
}
