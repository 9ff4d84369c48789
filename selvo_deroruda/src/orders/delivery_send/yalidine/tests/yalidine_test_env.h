#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo::ui::testing {

// The SDK signed in as the demo user against the shared stand-in server with the
// demo seed, an empty courier book, a fresh hand-over guard in memory and short
// courier time-outs.
struct YalidineTestEnv {
    static void reset();
    // An order of store s1 put on the server, read back.
    static Order seedOrder(const std::string& id, const nlohmann::ordered_json& changes = {});
    static Order serverOrder(const std::string& id);
    // Store s1 with a Yalidine integration (metadata and switches changed by `changes`).
    static Store store(const nlohmann::ordered_json& integrationChanges = {});
    static void seedCities(const std::string& stateCode, const nlohmann::ordered_json& cities);
    // The raw paths and queries the server saw for `path`.
    static std::vector<std::string> requests(const std::string& method, const std::string& path);
};

}  // namespace selvo::ui::testing
