// The Meta ad-account sign-in: the start address redirects to the app's
// callback with a nonce, and the nonce's result carries a token and pixels.
// Tests script either route for errors.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace selvo::testing {

using nlohmann::ordered_json;

void installSocialRoutes(StandInServer& server)
{
    server.builtinRoute("GET", "/social/facebook/marketing/redirect", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto stores = request.queryValues("storeId");
        const auto schemes = request.queryValues("callbackScheme");
        if (stores.empty() || stores.front().empty() || schemes.empty() || schemes.front().empty())
            return Answer::json(422, {{"message", "storeId and callbackScheme are required"}});
        static std::atomic<int> issued{0};
        Answer answer{.status = 302, .body = "", .contentType = "text/plain"};
        answer.location = schemes.front() + "://cb?nonce=n-" + std::to_string(++issued);
        return answer;
    });
    server.builtinRoute("GET", "/social/facebook/marketing/mobile-result", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto nonces = request.queryValues("nonce");
        if (nonces.empty() || nonces.front().rfind("n-", 0) != 0)
            return Answer::json(404, {{"message", "unknown or expired nonce"}});
        const ordered_json pixel = {{"adAccountName", "Selvo Demo Ads"}};
        return Answer::json(200, {
            {"oauth2", {{"accessToken", "EAA-demo-" + nonces.front()}, {"tokenType", "bearer"}, {"expiresIn", 5183999}}},
            {"pixels",
             {{{"id", "mp4502"}, {"name", "Main shop"}, {"adAccountName", "Selvo Demo Ads"}, {"pixelAccessToken", "EAAP-main"}},
              {{"id", "mp7781"}, {"name", "Ramadan offers"}, {"adAccountName", "Selvo Demo Ads"}, {"pixelAccessToken", "EAAP-offers"}},
              {{"id", "mp9090"}, {"adAccountName", "Selvo Demo Ads"}}}},
        });
    });
}

}  // namespace selvo::testing
