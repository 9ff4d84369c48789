// The reference lists the Yalidine forms read: every city of a wilaya and the
// wilaya records, answered whole (a wilaya has more communes than a page holds).
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

namespace {

// The items of `resource` whose members equal every query value given for them.
Answer yalidineReferenceList(const StandInServer& server, const std::string& resource, const LoggedRequest& request,
                             const std::vector<std::string>& keys)
{
    nlohmann::ordered_json matched = nlohmann::ordered_json::array();
    for (const auto& item : server.items(resource)) {
        bool ok = true;
        for (const auto& key : keys)
            for (const auto& wanted : request.queryValues(key)) {
                const auto it = item.find(key);
                ok = ok && it != item.end() && it->is_string() && it->get<std::string>() == wanted;
            }
        if (ok)
            matched.push_back(item);
    }
    return Answer::json(200, matched);  // a bare list: every match, no paging
}

}  // namespace

void installYalidineRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("GET", "/cities", [s](const LoggedRequest& request) -> std::optional<Answer> {
        if (!request.queryValues("page").empty() || !request.queryValues("limit").empty())
            return std::nullopt;  // the generic list
        return yalidineReferenceList(*s, "cities", request, {"countryCode", "stateCode"});
    });
    server.builtinRoute("GET", "/states", [s](const LoggedRequest& request) -> std::optional<Answer> {
        if (!request.queryValues("page").empty() || !request.queryValues("limit").empty())
            return std::nullopt;
        return yalidineReferenceList(*s, "states", request, {"countryCode", "code"});
    });
}

}  // namespace selvo::testing
