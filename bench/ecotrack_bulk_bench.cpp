// Sends 500 orders through the Ecotrack bulk state and its painted card list on
// the offscreen platform against an in-process stand-in server (parcels built,
// fresh reads, one sendMany, one order update per order), while the list scrolls
// and repaints as rows change. Prints orders per second for preparing and for
// sending with recording, and the longest stall seen by a 10 ms event-loop probe.
#include "bench/paint_warm_up.h"
#include "bench/stand_in_bench.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace selvo;
using nlohmann::ordered_json;

namespace {

constexpr int kOrders = 500;

std::vector<Order> seedBenchOrders(testing::StandInServer& server)
{
    bench::BenchOrderShape shape;
    shape.createdAt = "2024-05-01T10:00:00.000Z";
    shape.state = [](int i) { return std::to_string(i % 58 + 1); };
    return bench::seedOrders(server, "b", kOrders, shape);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    bench::startSignedIn(server);
    const Store store = parseModel<Store>(R"({"id":"s1","name":"Bench","slug":"bench","userId":"u1",
        "createdAt":"2024-01-02T09:00:00.000Z","updatedAt":"2024-01-02T09:00:00.000Z",
        "integrations":{"ecotrack":{"baseUrl":"https://eco.example","token":"t","active":true}}})");
    const std::vector<Order> orders = seedBenchOrders(server);

    bench::warmUpTextDrawing();
    bench::StallProbe probe;
    probe.start();

    QElapsedTimer clock;
    clock.start();
    auto state = testing::runTask(ui::EcotrackBulkSendState::create(orders, store, "u1", ui::sdkDeliveryCalls()));
    const double prepare = double(clock.elapsed()) / 1000.0;

    QListView list;
    list.resize(600, 480);
    ui::BulkRowsModel model(state.get());
    ui::OrderCardDelegate delegate;
    list.setModel(&model);
    list.setItemDelegate(&delegate);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.show();
    QTimer scroller;
    scroller.setInterval(16);
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        QScrollBar* bar = list.verticalScrollBar();
        bar->setValue(bar->value() + 120 > bar->maximum() ? 0 : bar->value() + 120);
        list.viewport()->repaint();
    });
    if (qEnvironmentVariableIsEmpty("BENCH_NO_SCROLL"))
        scroller.start();

    std::fprintf(stderr, "before send %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch() % 100000));
    clock.restart();
    testing::runTask(state->sendAll());
    const double send = double(clock.elapsed()) / 1000.0;
    std::fprintf(stderr, "after send %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch() % 100000));
    scroller.stop();
    probe.stop();
    std::printf("prepare: %d parcels in %.2f s: %.0f orders/s\n", kOrders, prepare, kOrders / prepare);
    std::printf("send and record: %d of %d sent in %.2f s: %.0f orders/s\n", state->successCount(), kOrders, send,
                kOrders / send);
    std::printf("overall: %.0f orders/s, longest event-loop stall %lld ms\n", kOrders / (prepare + send),
                static_cast<long long>(probe.longest()));
    return 0;
}
