// The shop importer actions of the stand-in server: each answers from the
// "__import_catalogues" resource, whose items are {id: "<source>:<key>",
// answer}; the key is the action's one query value as sent. An unknown key
// answers 404.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

using nlohmann::ordered_json;

void installImporterRoutes(StandInServer& server)
{
    struct Action {
        const char* path;
        const char* key;
        const char* source;
    };
    static constexpr Action kActions[] = {
        {"/actions/fetchYoucanProductsByHost", "host", "youcan"},
        {"/actions/fetchLightfunnelsProductByUrl", "url", "lightfunnels"},
        {"/actions/fetchWoocommerceProductsByHost", "host", "woocommerce"},
        {"/actions/fetchStoreinoProductsByUrl", "url", "storeino"},
        {"/actions/fetchFoorwebProductsBySubdomain", "subdomain", "foorweb"},
    };
    StandInServer* s = &server;
    for (const Action& action : kActions) {
        server.builtinRoute("GET", action.path, [s, action](const LoggedRequest& request) -> std::optional<Answer> {
            const std::vector<std::string> values = request.queryValues(action.key);
            const std::string key = values.empty() ? std::string() : values.front();
            const auto entry = s->find("__import_catalogues", std::string(action.source) + ":" + key);
            if (!entry || !entry->contains("answer"))
                return Answer::json(404, {{"message", "Shop not found"}});
            return Answer::json(200, (*entry)["answer"]);
        });
    }
}

}  // namespace selvo::testing
