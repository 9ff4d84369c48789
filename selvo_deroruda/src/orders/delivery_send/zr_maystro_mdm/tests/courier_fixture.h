#pragma once

#include "selvo_deroruda/src/orders/delivery_send/ecotrack/tests/ecotrack_fixture.h"

namespace selvo::ui::testing {

// The Ecotrack fixture's server, courier book and guard, with a store that has
// ZR Express, Maystro and MDM Express integrations.
class CourierFixture : public EcotrackFixture {
public:
    static Store courierStore(bool active = true) { return parseModel<Store>(courierStoreJson(active).dump()); }
    static ordered_json courierStoreJson(bool active = true)
    {
        return {{"id", "s1"},
                {"name", "Boutique Nour"},
                {"slug", "nour"},
                {"userId", "u1"},
                {"createdAt", "2024-01-02T09:00:00.000Z"},
                {"updatedAt", "2024-06-01T09:00:00.000Z"},
                {"integrations",
                 {{"zrexpress", {{"id", "zr1"}, {"apiKey", "ZR-KEY-SENTINEL"}, {"tenantId", "t1"}, {"active", active}}},
                  {"mdmExpress", {{"id", "mdm1"}, {"mdmStoreId", "m1"}, {"bearerToken", "MDM-TOKEN-SENTINEL"}, {"active", active}}},
                  {"maystroDelivery", {{"token", "MAYSTRO-TOKEN-SENTINEL"}, {"active", active}}}}}};
    }
    static ordered_json courierDelivery(const char* service, const ordered_json& payload)
    {
        return {{"delivery", {{"service", service}, {"status", "pending"}, {"payload", payload}}}};
    }
    static std::vector<ordered_json> postedBodies(const std::string& courier, const std::string& operation)
    {
        std::vector<ordered_json> bodies;
        for (const auto& r : StoresTestEnv::server().requests("POST", "/stores/s1/integrations/" + courier + "/" + operation))
            bodies.push_back(r.json());
        return bodies;
    }
};

}  // namespace selvo::ui::testing
