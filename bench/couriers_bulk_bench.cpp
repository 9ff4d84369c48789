// Sends 500 orders through the Zimou Express and the Ecomanager bulk dialogs
// (offscreen, in-process stand-in server); prints orders per second of each send
// (the Zimou marks written on the orders included) and the longest stall seen by a
// 10 ms event-loop probe over the whole run.
#include "bench/stand_in_bench.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace selvo;
using nlohmann::ordered_json;

using bench::waitUntil;

namespace {

constexpr int kOrders = 500;

std::vector<Order> seedOrders(testing::StandInServer& server, const std::string& prefix)
{
    bench::BenchOrderShape shape;
    shape.metadata = [](int i) { return ordered_json{{"displayId", i}}; };
    shape.state = [](int i) { return std::to_string(1 + i % 58); };
    return bench::seedOrders(server, prefix, kOrders, shape);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    bench::startSignedIn(server);
    const Store store = parseModel<Store>(server.find("stores", "s1").value().dump());
    const std::vector<Order> zimouOrders = seedOrders(server, "zb");
    const std::vector<Order> ecoOrders = seedOrders(server, "eb");

    ui::RootScope scope;
    testing::runTask(scope.setLanguage(i18n::AppLocale::en));
    QWidget window;
    window.resize(1280, 800);
    scope.install(&window);
    window.show();

    // The icon fonts load once per process, at the first glyph drawn; not the dialog's cost.
    QElapsedTimer fonts;
    fonts.start();
    (void)ui::glyphIcon(ui::icons::rounded("send"), Qt::black, 18);
    const qint64 fontLoad = fonts.elapsed();

    bench::StallProbe probe;
    probe.start();

    auto zimouDialog = ui::showBulkSendToZimouExpressDialog(&window, zimouOrders, store);
    if (!waitUntil([&] { return window.findChild<ui::ZimouBulkSend*>() != nullptr; }, 60000)) {
        std::printf("the Zimou dialog did not open\n");
        return 1;
    }
    auto* zimou = window.findChild<ui::ZimouBulkSend*>();
    waitUntil([] { return false; }, 100);
    const qint64 openStall = probe.takeLongest();
    QElapsedTimer clock;
    clock.start();
    auto zimouSend = zimou->sendOrders();
    waitUntil([&] { return !zimou->isSending(); }, 120000);
    const double zimouSeconds = double(clock.elapsed()) / 1000.0;
    std::size_t marks = 0;
    for (const auto& r : server.requests())
        marks += r.method == "PATCH" ? 1 : 0;

    const qint64 zimouStall = probe.takeLongest();
    auto ecoDialog = ui::showBulkSendToEcomanagerDialog(&window, ecoOrders, store);
    waitUntil([&] { return window.findChild<ui::EcomanagerBulkSend*>() != nullptr; }, 60000);
    auto* eco = window.findChild<ui::EcomanagerBulkSend*>();
    waitUntil([] { return false; }, 100);
    const qint64 ecoOpenStall = probe.takeLongest();
    clock.restart();
    auto ecoSend = eco->sendOrders();
    waitUntil([&] { return !eco->isSending(); }, 120000);
    const double ecoSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();

    std::printf("Zimou Express: %zu of %d orders sent and marked in %.2f s: %.0f orders/s\n", zimou->sentRows().size(),
                kOrders, zimouSeconds, kOrders / zimouSeconds);
    std::printf("  (%zu order updates)\n", marks);
    std::printf("Ecomanager: %d of %d orders sent in %.2f s: %.0f orders/s\n", eco->successCount(), kOrders, ecoSeconds,
                kOrders / ecoSeconds);
    std::printf("(first glyph of the process, icon fonts loading: %lld ms, before the probe)\n",
                static_cast<long long>(fontLoad));
    std::printf("longest event-loop stall: Zimou %lld ms opening, %lld ms sending; Ecomanager %lld ms opening, %lld ms "
                "sending\n",
                static_cast<long long>(openStall), static_cast<long long>(zimouStall), static_cast<long long>(ecoOpenStall),
                static_cast<long long>(probe.longest()));
    return 0;
}
