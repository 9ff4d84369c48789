#pragma once

#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace selvo::ui::testing {

// The SDK root of the test program, initialised once against the shared
// stand-in server; every test starts signed out with the demo data seeded.
selvo::testing::StandInServer& authServer();
void resetSession();
// Signs the SDK in as the demo account (demo@selvo.dz / demo1234).
void signInDemo();
[[nodiscard]] QString apiBase();

nlohmann::ordered_json demoUser(const std::string& id = "u1");

}  // namespace selvo::ui::testing
