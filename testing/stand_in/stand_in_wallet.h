#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace selvo::testing {

class StandInServer;
struct LoggedRequest;

// The stand-in card-payment provider's API token (a key number, a bar and 40
// letters and digits); tests hand it to the wallet as its run-time setting.
inline constexpr const char* kStandInCardProviderToken = "10234|standinCardProviderToken0000000000000000";

// The signed-in user of a request (by its bearer token), or nothing.
using CurrentUserOf = std::function<std::optional<nlohmann::ordered_json>(const LoggedRequest&)>;

void installWalletRoutes(StandInServer& server, CurrentUserOf currentUser);

}  // namespace selvo::testing
