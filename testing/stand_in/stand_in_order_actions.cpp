// The order actions outside the resources: the manual pixel events and the
// security integration's customer block.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

std::optional<ordered_json> orderActionBody(const LoggedRequest& request)
{
    const ordered_json body = ordered_json::parse(request.body, nullptr, false);
    if (!body.is_object())
        return std::nullopt;
    return body;
}

}  // namespace

void installOrderActionsRoutes(StandInServer& server)
{
    for (const char* path : {"/actions/sendEventToMetaPixel", "/actions/sendEventToTiktokPixel"}) {
        server.builtinRoute("POST", path, [](const LoggedRequest& request) -> std::optional<Answer> {
            const auto body = orderActionBody(request);
            if (!body || !body->contains("event") || !body->contains("orderId"))
                return Answer::json(422, {{"message", "event and orderId are required"}});
            return Answer::json(200, {{"success", true}, {"event", (*body)["event"]}});
        });
    }
    server.builtinRoute("POST", "/stores/[^/]+/integrations/security/block", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !body->contains("orderId"))
            return Answer::json(422, {{"message", "orderId is required"}});
        return Answer::json(200, {{"blocked", true}, {"ttlSeconds", body->value("ttlSeconds", 0)}});
    });
}

}  // namespace selvo::testing
