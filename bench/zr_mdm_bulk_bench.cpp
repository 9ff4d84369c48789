// Sends 500 orders through the ZR Express bulk dialog and 500 through the MDM
// Express batch (confirmation, one request built per order, one sendMany, one
// order update per order) on the offscreen platform against an in-process
// stand-in server. Prints orders per second of each and the longest stall seen
// by a 10 ms event-loop probe over each run.
#include "bench/stand_in_bench.h"
#include "selvo/stores/store.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"
#include "testing/courier_book.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace selvo;
using nlohmann::ordered_json;

using bench::waitUntil;

namespace {

constexpr int kOrders = 500;

std::vector<Order> benchOrders(testing::StandInServer& server, const std::string& prefix)
{
    bench::BenchOrderShape shape;
    shape.storeId = "s14";
    shape.state = [](int i) { return std::string(i % 2 ? "16" : "31"); };
    shape.city = [](int i) { return std::to_string(1 + i % 5); };
    return bench::seedOrders(server, prefix, kOrders, shape);
}

template <typename W>
W* visibleChild(QWidget& window, const QString& name)
{
    for (auto* w : window.findChildren<W*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::StandInServer server;
    bench::startSignedIn(server);
    const Store store = parseModel<Store>(server.find("stores", "s14").value().dump());

    ui::RootScope scope;
    testing::runTask(scope.setLanguage(i18n::AppLocale::en));
    QWidget window;
    window.resize(1280, 800);
    scope.install(&window);
    window.show();

    bench::StallProbe probe;

    // ZR Express: the bulk dialog, Send, until every row has settled.
    const std::vector<Order> zrOrders = benchOrders(server, "zb");
    auto zrOpening = ui::showBulkSendToZrexpressDialog(&window, zrOrders, store, ui::sdkDeliveryCalls());
    if (!waitUntil([&] { return visibleChild<QPushButton>(window, QStringLiteral("bulkSend")) != nullptr; }, 60000)) {
        std::printf("the ZR Express dialog did not open\n");
        return 1;
    }
    auto* list = visibleChild<QListView>(window, QStringLiteral("bulkOrderList"));
    const ui::BulkSendCore* zr = static_cast<const ui::BulkRowsModel*>(list->model())->state();
    waitUntil([] { return false; }, 200);
    probe.start();
    QElapsedTimer clock;
    clock.start();
    visibleChild<QPushButton>(window, QStringLiteral("bulkSend"))->click();
    waitUntil([&] { return zr->processedCount() == kOrders && !zr->isProcessing(); }, 120000);
    const double zrSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    const qint64 zrStall = probe.longest();
    std::printf("ZR Express bulk dialog: %d of %d sent in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n",
                zr->successCount(), kOrders, zrSeconds, kOrders / zrSeconds, static_cast<long long>(zrStall));
    visibleChild<QPushButton>(window, QStringLiteral("bulkCancelOrClose"))->click();
    waitUntil([] { return false; }, 300);

    // MDM Express: confirm, then the batch until its summary.
    const std::vector<Order> mdmOrders = benchOrders(server, "mb");
    bool done = false;
    auto mdm = ui::showBulkSendToMdmExpressDialog(&window, [&] { done = true; }, mdmOrders, store, ui::sdkDeliveryCalls());
    if (!waitUntil([&] { return visibleChild<QPushButton>(window, QStringLiteral("mdmConfirmSend")) != nullptr; }, 10000)) {
        std::printf("the MDM Express confirmation did not open\n");
        return 1;
    }
    probe.start();
    clock.restart();
    visibleChild<QPushButton>(window, QStringLiteral("mdmConfirmSend"))->click();
    waitUntil([&] { return done; }, 120000);
    const double mdmSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    std::printf("MDM Express batch: %zu of %d created in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n",
                testing::courierBook().parcels("mdmExpress").size(), kOrders, mdmSeconds, kOrders / mdmSeconds,
                static_cast<long long>(probe.longest()));
    return 0;
}
