// The product AI action: answers with the product snapshot the request
// carries, so a run applies cleanly. Tests script the replies they need.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

void installProductAiRoutes(StandInServer& server)
{
    server.builtinRoute("POST", "/actions/updateProductUsingAi", [](const LoggedRequest& request) -> std::optional<Answer> {
        using nlohmann::ordered_json;
        const ordered_json body = ordered_json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("input") || !body["input"].is_string() || !body.contains("storeId"))
            return Answer::json(422, {{"error", "storeId and input are required"}});
        const std::string input = body["input"].get<std::string>();
        const std::string head = "OVERRIDE YOUR PRODUCT DATA WITH THIS:\n";
        const std::size_t start = input.find(head);
        const std::size_t end = input.find("\n\nUSER WANT YOU TO:");
        ordered_json product = ordered_json::object();
        if (start != std::string::npos && end != std::string::npos && end > start)
            product = ordered_json::parse(input.substr(start + head.size(), end - start - head.size()), nullptr, false);
        if (!product.is_object())
            return Answer::json(500, {{"error", "Generation failed"}});
        return Answer::json(200, {{"success", true}, {"mode", body.value("mode", "update")}, {"product", product}});
    });
}

}  // namespace selvo::testing
