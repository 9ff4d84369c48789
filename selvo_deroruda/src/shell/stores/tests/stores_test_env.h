#pragma once

#include "testing/stand_in/shared_server.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <string>

namespace selvo::ui::testing {

// The SDK of the test program: sv initialised once against the shared stand-in
// server, whose demo data is seeded again by reset().
struct StoresTestEnv {
    // Resets the server to the demo seed (users, accounts, stores, invitations,
    // shipping methods) with the stores routes, and signs out.
    static void reset();
    // Signs in the demo user u1 (demo@selvo.dz) through the SDK.
    static void signInDemo();
    static void signOut();
    static selvo::testing::StandInServer& server() { return selvo::testing::sharedServer(); }
    // This client has its subscription of `channel` and the hub holds it on the
    // client's current stream: a record broadcast now reaches its handlers.
    [[nodiscard]] static bool followsChannel(const QString& channel);
    // Puts the seed's demo pictures in the image cache under the addresses the
    // screens ask for (their build settings point at the demo server's port).
    static void installSeedPictures();
};

// A store record as the API answers it.
[[nodiscard]] nlohmann::ordered_json storeJson(const std::string& id, const std::string& userId,
                                               const std::string& name = {}, const std::string& slug = {});

}  // namespace selvo::ui::testing
