#pragma once

#include "selvo_deroruda/src/stores/tests/stores_fixture.h"
#include "testing/run_task.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo::ui::testing {

// The stores fixture with a current store and the bodies of the store writes.
class StoreSettingsFixture : public StoresFixture {
public:
    void openStore(const QString& storeId)
    {
        selvo::testing::runTask(stores->run(reraviri_stores_event::Load{}));
        selvo::testing::runTask(stores->run(reraviri_stores_event::Find{storeId}));
        ASSERT_TRUE(stores->state().store);
        StoresTestEnv::server().clearLog();
    }

    [[nodiscard]] static std::vector<nlohmann::ordered_json> bodies(const std::string& method, const std::string& path)
    {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& request : StoresTestEnv::server().requests(method, path))
            out.push_back(request.json());
        return out;
    }
    [[nodiscard]] static std::vector<nlohmann::ordered_json> storeWrites(const std::string& storeId = "s1")
    {
        return bodies("PUT", "/stores/" + storeId);
    }
    // The seed record of a store.
    [[nodiscard]] static nlohmann::ordered_json seedStore(const std::string& id)
    {
        return *StoresTestEnv::server().find("stores", id);
    }
};

}  // namespace selvo::ui::testing
