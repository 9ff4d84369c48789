#pragma once

#include "selvo/core/model/parse.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/courier_book.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;

// A signed-in root view, an empty courier book, a fresh hand-over guard over a
// journal kept in memory, and short courier time-outs.
class EcotrackFixture : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        courierBook().reset();
        journal = std::make_shared<InMemoryHandoverJournalStorage>();
        installHandoverGuard(std::make_shared<HandoverGuard>(journal));
        deliveryTimeouts() = DeliveryTimeouts{std::chrono::milliseconds(800), std::chrono::milliseconds(800),
                                              std::chrono::milliseconds(0)};
    }
    void TearDown() override
    {
        StoresFixture::TearDown();
        deliveryTimeouts() = DeliveryTimeouts{};
    }

    static ordered_json orderJson(const std::string& id, const ordered_json& changes = {})
    {
        ordered_json o = {{"id", id},
                          {"storeId", "s1"},
                          {"customerName", "Amina Bensalem"},
                          {"customerPhone", "0550123456"},
                          {"shippingAddress", "12 rue Didouche"},
                          {"shippingCity", "3"},
                          {"shippingState", "16"},
                          {"shippingCountry", "DZ"},
                          {"shippingType", "home"},
                          {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 2500}}}},
                          {"subtotal", 2500},
                          {"shippingPrice", 400},
                          {"total", 2900},
                          {"calculatedTotal", 2900},
                          {"discount", 0},
                          {"status", "pending"},
                          {"paymentStatus", "unpaid"},
                          {"deliveryStatus", "pending"},
                          {"metadata", ordered_json::object()},
                          {"createdAt", "2026-12-01T10:00:00.000Z"},
                          {"updatedAt", "2026-12-01T10:00:00.000Z"}};
        for (const auto& [key, value] : changes.items())
            o[key] = value;
        return o;
    }
    // Puts an order of s1 on the server and answers it.
    static Order seedOrder(const std::string& id, const ordered_json& changes = {})
    {
        const ordered_json o = orderJson(id, changes);
        StoresTestEnv::server().put("orders", o);
        return parseModel<Order>(o.dump());
    }
    static std::vector<Order> seedOrders(int count, const std::string& prefix = "e")
    {
        std::vector<Order> orders;
        for (int i = 1; i <= count; ++i)
            orders.push_back(seedOrder(prefix + std::to_string(i)));
        return orders;
    }
    static ordered_json sentDelivery(const std::string& tracking)
    {
        return {{"delivery", {{"service", "ecotrack"}, {"status", "pending"}, {"payload", {{"tracking", tracking}}}}}};
    }
    static Store ecotrackStore(bool active = true, const ordered_json& metadata = ordered_json::object())
    {
        ordered_json s = {{"id", "s1"},
                          {"name", "  Boutique Nour "},
                          {"slug", "nour"},
                          {"userId", "u1"},
                          {"createdAt", "2024-01-02T09:00:00.000Z"},
                          {"updatedAt", "2024-06-01T09:00:00.000Z"},
                          {"integrations",
                           {{"ecotrack",
                             {{"baseUrl", "https://eco.example"},
                              {"token", "ECO-TOKEN-SENTINEL"},
                              {"active", active},
                              {"metadata", metadata}}}}}};
        return parseModel<Store>(s.dump());
    }
    // The bodies posted to Ecotrack's bulk endpoint.
    static std::vector<ordered_json> bulkBodies()
    {
        std::vector<ordered_json> bodies;
        for (const auto& r : StoresTestEnv::server().requests("POST", "/stores/s1/integrations/ecotrack/sendMany"))
            bodies.push_back(r.json());
        return bodies;
    }
    static std::vector<std::string> referencesOf(const ordered_json& body)
    {
        std::vector<std::string> refs;
        for (const auto& o : body["orders"])
            refs.push_back(o.value("reference", ""));
        return refs;
    }

    std::shared_ptr<InMemoryHandoverJournalStorage> journal;
};

}  // namespace selvo::ui::testing
