#include "selvo/delivery/tests/delivery_test_env.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <QLoggingCategory>

#include <mutex>

namespace selvo::testing {

namespace {

std::mutex g_logMutex;
std::vector<std::string> g_log;

void captureDeliveryMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard lock(g_logMutex);
    g_log.push_back(message.toStdString());
}

void ensureDeliveryInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& server = sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                    std::make_shared<InMemorySelvoStorage>()));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    qInstallMessageHandler(captureDeliveryMessages);
}

}  // namespace

std::shared_ptr<InMemoryHandoverJournalStorage> DeliveryTestEnv::reset()
{
    ensureDeliveryInit();
    auto& server = sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    courierBook().reset();
    deliveryTimeouts() = DeliveryTimeouts{std::chrono::milliseconds(600), std::chrono::milliseconds(600),
                                          std::chrono::milliseconds(0)};
    auto storage = std::make_shared<InMemoryHandoverJournalStorage>();
    installHandoverGuard(std::make_shared<HandoverGuard>(storage));
    if (!sv.users->auth())
        runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    server.clearLog();
    return storage;
}

Order DeliveryTestEnv::seedOrder(const std::string& id, const nlohmann::ordered_json& changes)
{
    nlohmann::ordered_json order = {{"id", id},
                                    {"createdAt", "2024-05-01T10:00:00.000Z"},
                                    {"updatedAt", "2024-05-01T10:00:00.000Z"},
                                    {"metadata", {{"note", "keep me"}}},
                                    {"customerName", "Amina Benali"},
                                    {"customerPhone", "0555123456"},
                                    {"shippingAddress", "12 rue des Oliviers"},
                                    {"shippingState", "16"},
                                    {"shippingCity", "Alger Centre"},
                                    {"items", nlohmann::ordered_json::array()},
                                    {"subtotal", 2000},
                                    {"total", 2400},
                                    {"calculatedTotal", 2400},
                                    {"storeId", "s1"},
                                    {"status", "accepted"},
                                    {"deliveryStatus", "delivering"},
                                    {"paymentStatus", "unpaid"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        order[it.key()] = it.value();
    sharedServer().put("orders", order);
    return serverOrder(id);
}

Order DeliveryTestEnv::serverOrder(const std::string& id)
{
    return parseModel<Order>(sharedServer().find("orders", id).value().dump());
}

std::vector<LoggedRequest> DeliveryTestEnv::calls()
{
    std::vector<LoggedRequest> calls;
    for (auto& r : sharedServer().requests())
        if (!r.path.starts_with("/__transmit/") && !(r.method == "GET" && r.path == "/api/v1/users/auth"))
            calls.push_back(std::move(r));
    return calls;
}

std::vector<std::string> DeliveryTestEnv::logLines()
{
    std::lock_guard lock(g_logMutex);
    return g_log;
}

void DeliveryTestEnv::clearLog()
{
    std::lock_guard lock(g_logMutex);
    g_log.clear();
}

}  // namespace selvo::testing
