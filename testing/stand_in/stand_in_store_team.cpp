// A store's team: member edits and removals over the store's `members`, and
// the store's invitations over the "__store_invites" resource (pending list
// as a bare array, create, revoke).
#include "testing/stand_in/stand_in_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

// The decoded path segments below /api/v1: "stores", <storeId>, "members", <userId>.
std::vector<std::string> teamSegments(const LoggedRequest& request)
{
    std::vector<std::string> parts;
    const std::string path = request.path.substr(std::string("/api/v1/").size());
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(httplib::detail::decode_url(path.substr(start, end - start), false));
        start = end + 1;
    }
    return parts;
}

Answer teamNotFound()
{
    return Answer::json(404, {{"message", "Resource not found"}});
}

Answer teamInvalid(const std::string& message, const std::string& field)
{
    return Answer::json(422, {{"errors", ordered_json::array({{{"message", message}, {"field", field}}})}});
}

bool teamHoldsMember(const ordered_json& store, const std::string& userId)
{
    const auto members = store.find("members");
    return members != store.end() && members->is_object() && members->contains(userId);
}

bool teamHasMember(const StandInServer& server, const std::string& storeId, const std::string& userId)
{
    const auto store = server.find("stores", storeId);
    return store && teamHoldsMember(*store, userId);
}

}  // namespace

void installStoreTeamRoutes(StandInServer& server)
{
    StandInServer* s = &server;

    server.builtinRoute("PUT", "/stores/[^/]+/members/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto parts = teamSegments(request);
        if (!teamHasMember(*s, parts[1], parts[3]))
            return teamNotFound();
        const ordered_json body = request.json();
        if (!body.is_object())
            return Answer::json(400, {{"message", "Body must be a JSON object"}});
        const auto saved = s->writeStamped("stores", parts[1], [&](ordered_json& store) {
            if (!teamHoldsMember(store, parts[3]))
                return false;
            ordered_json& member = store["members"][parts[3]];
            for (const char* key : {"name", "role", "metadata", "scopes"})
                if (body.contains(key))
                    member[key] = body[key];
            return true;
        });
        if (!saved)
            return teamNotFound();
        return Answer::json(200, (*saved)["members"][parts[3]]);
    });

    server.builtinRoute("DELETE", "/stores/[^/]+/members/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto parts = teamSegments(request);
        const auto removed = s->writeStamped("stores", parts[1], [&](ordered_json& store) {
            return teamHoldsMember(store, parts[3]) && store["members"].erase(parts[3]) > 0;
        });
        if (!removed)
            return teamNotFound();
        return Answer::json(200, ordered_json::object());
    });

    // The store's invitations; `status` filters them. A bare list.
    server.builtinRoute("GET", "/stores/[^/]+/invites", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto parts = teamSegments(request);
        const auto wanted = request.queryValues("status");
        ordered_json list = ordered_json::array();
        for (const auto& invite : s->items("__store_invites"))
            if (invite.value("storeId", "") == parts[1] &&
                (wanted.empty() || invite.value("status", "") == wanted.front()))
                list.push_back(invite);
        return Answer::json(200, list);
    });

    server.builtinRoute("POST", "/stores/[^/]+/invites", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto parts = teamSegments(request);
        if (!s->find("stores", parts[1]))
            return teamNotFound();
        const ordered_json body = request.json();
        const std::string email = body.is_object() ? body.value("email", "") : std::string();
        if (email.empty() || email.find('@') == std::string::npos)
            return teamInvalid("The email field must be a valid email address", "email");
        ordered_json invite = {{"id", "inv" + std::to_string(s->items("__store_invites").size() + 100)},
                               {"storeId", parts[1]},
                               {"email", email},
                               {"role", body.value("role", "viewer")},
                               {"invitedBy", "u1"},
                               {"status", "pending"},
                               {"acceptedAt", nullptr},
                               {"expiresAt", "2030-01-01T00:00:00.000Z"},
                               {"metadata", ordered_json::object()},
                               {"createdAt", "2026-12-16T09:00:00.000Z"},
                               {"updatedAt", "2026-12-16T09:00:00.000Z"},
                               {"token", "invite-token"}};
        if (body.contains("scopes"))
            invite["scopes"] = body["scopes"];
        s->put("__store_invites", invite);
        return Answer::json(200, invite);
    });

    server.builtinRoute("DELETE", "/stores/[^/]+/invites/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto parts = teamSegments(request);
        const auto revoked = s->writeStamped("__store_invites", parts[3], [&](ordered_json& invite) {
            if (invite.value("storeId", "") != parts[1])
                return false;
            invite["status"] = "revoked";
            return true;
        });
        if (!revoked)
            return teamNotFound();
        return Answer::json(200, ordered_json::object());
    });
}

}  // namespace selvo::testing
