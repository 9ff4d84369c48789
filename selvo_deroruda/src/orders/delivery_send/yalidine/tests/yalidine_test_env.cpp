#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

void ensureYalidineInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& server = sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                    std::make_shared<InMemorySelvoStorage>()));
}

}  // namespace

void YalidineTestEnv::reset()
{
    ensureYalidineInit();
    auto& server = sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    selvo::testing::courierBook().reset();
    deliveryTimeouts() = DeliveryTimeouts{std::chrono::milliseconds(800), std::chrono::milliseconds(800),
                                          std::chrono::milliseconds(0)};
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));
    if (!sv.users->auth())
        runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    server.clearLog();
}

Order YalidineTestEnv::seedOrder(const std::string& id, const ordered_json& changes)
{
    ordered_json order = {{"id", id},
                          {"createdAt", "2026-05-01T10:00:00.000Z"},
                          {"updatedAt", "2026-05-01T10:00:00.000Z"},
                          {"metadata", ordered_json::object()},
                          {"customerName", "Amina Benali"},
                          {"customerPhone", "0555123456"},
                          {"shippingAddress", "12 rue des Oliviers"},
                          {"shippingState", "16"},
                          {"shippingCity", "1"},
                          {"shippingCountry", "DZ"},
                          {"shippingType", "home"},
                          {"items", {{{"productId", "p1"}, {"productName", "Robe kabyle"}, {"quantity", 1}, {"price", 2000}}}},
                          {"subtotal", 2000},
                          {"shippingPrice", 400},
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

Order YalidineTestEnv::serverOrder(const std::string& id)
{
    return parseModel<Order>(sharedServer().find("orders", id).value().dump());
}

Store YalidineTestEnv::store(const ordered_json& integrationChanges)
{
    ordered_json store = sharedServer().find("stores", "s1").value();
    ordered_json integration = {{"id", "app-1"},    {"token", "tok-1"},         {"agent", "yalidine"},
                                {"active", true},   {"autoSend", false},        {"forceFreeShipping", false},
                                {"metadata", {{"state", "16"}}}};
    for (auto it = integrationChanges.begin(); it != integrationChanges.end(); ++it)
        integration[it.key()] = it.value();
    if (!store.contains("integrations") || !store["integrations"].is_object())
        store["integrations"] = ordered_json::object();
    store["integrations"]["yalidine"] = integration;
    return parseModel<Store>(store.dump());
}

void YalidineTestEnv::seedCities(const std::string& stateCode, const ordered_json& cities)
{
    for (const auto& city : cities) {
        ordered_json row = {{"id", "DZ-" + stateCode + "-" + city.value("name", std::string())},
                            {"countryCode", "DZ"},
                            {"stateCode", stateCode},
                            {"createdAt", "2026-01-01T00:00:00.000Z"}};
        for (auto it = city.begin(); it != city.end(); ++it)
            row[it.key()] = it.value();
        sharedServer().put("cities", row);
    }
}

std::vector<std::string> YalidineTestEnv::requests(const std::string& method, const std::string& path)
{
    std::vector<std::string> out;
    for (const auto& request : sharedServer().requests())
        if (request.method == method && request.path == "/api/v1" + path)
            out.push_back(request.target);
    return out;
}

}  // namespace selvo::ui::testing
