#pragma once

// The Yalidine tests' environment (signed-in SDK, shared stand-in server, fresh
// hand-over guard, short courier time-outs) with a store s1 that holds the given
// courier integrations.

#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"

namespace selvo::ui::testing {

struct CouriersTestEnv : YalidineTestEnv {
    // Store s1 with exactly these integrations ({"zimou": {...}, ...}).
    static Store storeWith(const nlohmann::ordered_json& integrations);
    // Store s1 with every courier of this folder connected and active.
    static Store connectedStore();
    static nlohmann::ordered_json bodyOf(const std::string& method, const std::string& path, std::size_t index = 0);
    static std::size_t count(const std::string& method, const std::string& path);
};

}  // namespace selvo::ui::testing
