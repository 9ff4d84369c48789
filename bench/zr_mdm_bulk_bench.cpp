// Sends 500 orders through the ZR Express bulk dialog and 500 through the MDM
// Express batch (confirmation, one request built per order, one sendMany, one
// order update per order) on the offscreen platform against an in-process
// stand-in server. Prints orders per second of each and the longest stall seen
// by a 10 ms event-loop probe over each run.
#include "selvo/auth/selvo_storage.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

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

namespace {

constexpr int kOrders = 500;

bool benchWait(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

std::vector<Order> benchOrders(testing::StandInServer& server, const std::string& prefix)
{
    std::vector<Order> orders;
    for (int i = 0; i < kOrders; ++i) {
        const ordered_json o = {{"id", prefix + std::to_string(i)}, {"createdAt", "2026-05-01T10:00:00.000Z"},
                                {"updatedAt", "2026-05-01T10:00:00.000Z"}, {"metadata", ordered_json::object()},
                                {"customerName", "Client " + std::to_string(i)}, {"customerPhone", "0555000000"},
                                {"shippingAddress", "1 rue"}, {"shippingState", i % 2 ? "16" : "31"},
                                {"shippingCity", std::to_string(1 + i % 5)}, {"shippingCountry", "DZ"},
                                {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 2000}}}},
                                {"subtotal", 2000}, {"total", 2400}, {"calculatedTotal", 2400}, {"storeId", "s14"},
                                {"status", "accepted"}};
        server.put("orders", o);
        orders.push_back(parseModel<Order>(o.dump()));
    }
    return orders;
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
    server.start();
    server.loadSeedFolder(SELVO_SEED_DIR);
    testing::runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                             std::make_shared<InMemorySelvoStorage>()));
    testing::runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));
    const Store store = parseModel<Store>(server.find("stores", "s14").value().dump());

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
    QElapsedTimer sinceStart;
    sinceStart.start();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (sinceTick.elapsed() - 10 > 30 && qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "stall of %lld ms at %lld ms\n", static_cast<long long>(sinceTick.elapsed() - 10),
                         static_cast<long long>(sinceStart.elapsed()));
        longest = std::max(longest, sinceTick.elapsed() - 10);
        sinceTick.restart();
    });

    // ZR Express: the bulk dialog, Send, until every row has settled.
    const std::vector<Order> zrOrders = benchOrders(server, "zb");
    auto zrOpening = ui::showBulkSendToZrexpressDialog(&window, zrOrders, store);
    if (!benchWait([&] { return visibleChild<QPushButton>(window, QStringLiteral("bulkSend")) != nullptr; }, 60000)) {
        std::printf("the ZR Express dialog did not open\n");
        return 1;
    }
    auto* list = visibleChild<QListView>(window, QStringLiteral("bulkOrderList"));
    const ui::BulkSendCore* zr = static_cast<const ui::BulkRowsModel*>(list->model())->state();
    benchWait([] { return false; }, 200);
    probe.start();
    sinceTick.restart();
    QElapsedTimer clock;
    clock.start();
    visibleChild<QPushButton>(window, QStringLiteral("bulkSend"))->click();
    benchWait([&] { return zr->processedCount() == kOrders && !zr->isProcessing(); }, 120000);
    const double zrSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    const qint64 zrStall = longest;
    std::printf("ZR Express bulk dialog: %d of %d sent in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n",
                zr->successCount(), kOrders, zrSeconds, kOrders / zrSeconds, static_cast<long long>(zrStall));
    visibleChild<QPushButton>(window, QStringLiteral("bulkCancelOrClose"))->click();
    benchWait([] { return false; }, 300);

    // MDM Express: confirm, then the batch until its summary.
    const std::vector<Order> mdmOrders = benchOrders(server, "mb");
    longest = 0;
    bool done = false;
    auto mdm = ui::showBulkSendToMdmExpressDialog(&window, [&] { done = true; }, mdmOrders, store);
    if (!benchWait([&] { return visibleChild<QPushButton>(window, QStringLiteral("mdmConfirmSend")) != nullptr; }, 10000)) {
        std::printf("the MDM Express confirmation did not open\n");
        return 1;
    }
    probe.start();
    sinceTick.restart();
    clock.restart();
    visibleChild<QPushButton>(window, QStringLiteral("mdmConfirmSend"))->click();
    benchWait([&] { return done; }, 120000);
    const double mdmSeconds = double(clock.elapsed()) / 1000.0;
    probe.stop();
    std::printf("MDM Express batch: %zu of %d created in %.2f s: %.0f orders/s; longest event-loop stall %lld ms\n",
                testing::courierBook().parcels("mdmExpress").size(), kOrders, mdmSeconds, kOrders / mdmSeconds,
                static_cast<long long>(longest));
    return 0;
}
