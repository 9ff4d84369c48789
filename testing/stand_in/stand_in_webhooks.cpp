// POST /stores/<id>/integrations/webhooks/test: the server's test call of a
// webhook, answered from the webhook's address without calling it:
//   .../status/<code>  the endpoint answers that status (2xx is a success);
//   ...stall...        the API itself answers only after two seconds;
//   :1/ (port 1)       the endpoint refuses the connection;
//   anything else      the endpoint answers 200.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace selvo::testing {

namespace {

Answer webhookTest(const LoggedRequest& request)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.value("url", nlohmann::ordered_json()).is_string())
        return Answer::json(422, {{"message", "url is required"}, {"errors", {{{"field", "url"}, {"message", "url is required"}}}}});
    const std::string url = body["url"].get<std::string>();
    const auto result = [](bool success, const std::string& message, nlohmann::ordered_json status, int time) {
        return nlohmann::ordered_json{{"success", success},
                                      {"message", message},
                                      {"result", {{"status", std::move(status)}, {"response_time", time}}}};
    };
    std::smatch match;
    static const std::regex statusPath(R"(/status/(\d{3})(?:[/?#]|$))");
    static const std::regex portOne(R"(^[a-zA-Z]+://[^/]+:1(?:[/?#]|$))");
    if (std::regex_search(url, match, statusPath)) {
        const int status = std::stoi(match[1].str());
        if (status >= 200 && status < 300)
            return Answer::json(200, result(true, "Webhook delivered", status, 153));
        return Answer::json(200, result(false, "Endpoint returned " + match[1].str(), status, 312));
    }
    if (url.find("stall") != std::string::npos) {
        Answer late = Answer::json(200, result(false, "Endpoint did not respond", nullptr, 10000));
        late.delay = std::chrono::milliseconds(2000);
        return late;
    }
    if (std::regex_search(url, portOne))
        return Answer::json(200, result(false, "connect ECONNREFUSED", nullptr, 3));
    return Answer::json(200, result(true, "Webhook delivered", 200, 153));
}

}  // namespace

void installWebhooksRoutes(StandInServer& server)
{
    server.builtinRoute("POST", "/stores/[^/]+/integrations/webhooks/test",
                        [](const LoggedRequest& request) -> std::optional<Answer> { return webhookTest(request); });
}

}  // namespace selvo::testing
