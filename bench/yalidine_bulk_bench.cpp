// Opens the Yalidine bulk dialog over 500 orders (offscreen, in-process stand-in
// server) and sends them; prints the time to open, the most preparation requests
// in flight, orders per second of the send and the longest stall seen by a 10 ms
// event-loop probe over the whole run.
#include "selvo/auth/selvo_storage.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_bulk_send.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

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

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    server.start();
    server.loadSeedFolder(SELVO_SEED_DIR);
    testing::runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                             std::make_shared<InMemorySelvoStorage>()));
    testing::runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));

    std::vector<Order> orders;
    for (int i = 0; i < kOrders; ++i) {
        const std::string id = "yb" + std::to_string(i);
        const ordered_json order = {{"id", id}, {"createdAt", "2026-05-01T10:00:00.000Z"},
                                    {"updatedAt", "2026-05-01T10:00:00.000Z"}, {"metadata", ordered_json::object()},
                                    {"customerName", "Client " + std::to_string(i)}, {"customerPhone", "0555000000"},
                                    {"shippingAddress", "1 rue"}, {"shippingState", "16"},
                                    {"shippingCity", std::to_string(1 + i % 57)}, {"shippingCountry", "DZ"},
                                    {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 2000}}}},
                                    {"subtotal", 2000}, {"total", 2400}, {"calculatedTotal", 2400}, {"storeId", "s1"},
                                    {"status", "accepted"}};
        server.put("orders", order);
        orders.push_back(parseModel<Order>(order.dump()));
    }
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

    qint64 longest = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.elapsed() - 10);
        sinceTick.restart();
    });
    probe.start();

    QElapsedTimer clock;
    clock.start();
    auto opening = ui::showBulkSendToYalidineDialog(&window, orders, store);
    const bool opened = waitFor([&] { return window.findChild<ui::YalidineBulkSend*>() != nullptr; }, 120000);
    const double openSeconds = double(clock.elapsed()) / 1000.0;
    const int mostInFlight = most->load();
    if (!opened) {
        std::printf("the dialog did not open\n");
        return 1;
    }
    auto* bulk = window.findChild<ui::YalidineBulkSend*>();
    waitFor([] { return false; }, 200);
    clock.restart();
    auto sending = bulk->sendOrders();
    waitFor([&] { return !bulk->sendingAll(); }, 120000);
    const double sendSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    std::printf("opened over %d orders in %.2f s (at most %d preparation requests in flight)\n", kOrders, openSeconds,
                mostInFlight);
    std::printf("sent %d of %d orders in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n", bulk->successCount(),
                kOrders, sendSeconds, kOrders / sendSeconds, static_cast<long long>(longest));
    return 0;
}
