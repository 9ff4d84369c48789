// The stores calls of the stand-in server: a user's stores (owned or joined)
// with their orders reports, store creation for the signed-in user, the
// invitations of the "__store_invites" resource with get, accept and decline,
// and the demo pictures of the "__pictures" resource ({id, contentType,
// base64}) under /__pictures/<id>.
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_base64.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

Answer storesInvalid(int status, const std::string& message, const std::string& field = {})
{
    ordered_json violation = {{"message", message}};
    if (!field.empty())
        violation["field"] = field;
    return Answer::json(status, {{"errors", ordered_json::array({violation})}});
}

Answer storesUnauthorized()
{
    return Answer::json(401, {{"message", "Unauthorized access"}});
}

Answer storesNotFound()
{
    return Answer::json(404, {{"message", "Resource not found"}});
}

std::string storesLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string storesTrimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The signed-in user of a request, asked of the server's own session call.
std::optional<ordered_json> storesUserOf(const StandInServer& server, const LoggedRequest& request)
{
    const std::string authorization = request.header("Authorization");
    if (authorization.empty())
        return std::nullopt;
    httplib::Client self(server.origin());
    self.set_keep_alive(false);
    const auto answer = self.Get("/api/v1/users/auth", {{"Authorization", authorization}, {kSelfCallHeader, "1"}});
    if (!answer || answer->status != 200)
        return std::nullopt;
    const ordered_json body = ordered_json::parse(answer->body, nullptr, false);
    if (!body.is_object() || !body.contains("user") || !body["user"].is_object())
        return std::nullopt;
    return body["user"];
}

bool storesIsMember(const ordered_json& store, const std::string& userId)
{
    const auto members = store.find("members");
    return members != store.end() && members->is_object() && members->contains(userId);
}

ordered_json storesInviteStore(const StandInServer& server, const std::string& storeId)
{
    const auto store = server.find("stores", storeId);
    if (!store)
        return nullptr;
    return {{"id", storeId},
            {"name", store->value("name", "")},
            {"iconUrl", store->contains("iconUrl") ? (*store)["iconUrl"] : ordered_json()},
            {"logoUrl", store->contains("logoUrl") ? (*store)["logoUrl"] : ordered_json()}};
}

// The invitation as the API answers it: with the summary of its store.
ordered_json storesWithStore(const StandInServer& server, ordered_json invite)
{
    if (!invite.contains("store") || invite["store"].is_null())
        invite["store"] = storesInviteStore(server, invite.value("storeId", ""));
    return invite;
}

std::optional<ordered_json> storesFindInvite(const StandInServer& server, const std::string& storeId,
                                       const std::string& inviteId)
{
    const auto invite = server.find("__store_invites", inviteId);
    if (!invite || invite->value("storeId", "") != storeId)
        return std::nullopt;
    return invite;
}

std::string storesPathPart(const LoggedRequest& request, int index)
{
    // "/api/v1/stores/<storeId>/invites/<inviteId>/accept"
    std::vector<std::string> parts;
    std::size_t start = 0;
    const std::string& path = request.path;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(httplib::detail::decode_url(path.substr(start, end - start), false));
        start = end + 1;
    }
    return index < int(parts.size()) ? parts[std::size_t(index)] : std::string();
}

}  // namespace

std::vector<unsigned char> base64Decode(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> out;
    int value = 0;
    int bits = -8;
    for (const unsigned char c : text) {
        const auto index = alphabet.find(char(c));
        if (index == std::string::npos)
            continue;  // padding and line breaks
        value = (value << 6) + int(index);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<unsigned char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

void installStoresRoutes(StandInServer& server)
{
    StandInServer* s = &server;

    // The stores a user owns or belongs to, 20 a page unless a limit is asked;
    // the orders report only with with=lor.
    server.builtinRoute("GET", "/stores", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto users = request.queryValues("user_id");
        if (users.empty())
            return std::nullopt;  // the generic list
        const auto with = request.queryValues("with");
        const bool lor = std::find(with.begin(), with.end(), "lor") != with.end();
        const auto pages = request.queryValues("page");
        const auto limits = request.queryValues("limit");
        const std::size_t page = std::size_t(std::max(1, pages.empty() ? 1 : std::atoi(pages.front().c_str())));
        const int limit = limits.empty() ? 0 : std::atoi(limits.front().c_str());
        const std::size_t perPage = std::size_t(limit > 0 ? limit : 20);
        std::size_t total = 0;
        ordered_json data = ordered_json::array();
        for (auto store : s->items("stores")) {
            if (store.value("userId", "") != users.front() && !storesIsMember(store, users.front()))
                continue;
            if (total++ / perPage + 1 != page)
                continue;
            if (!lor)
                store.erase("lor");
            data.push_back(store);
        }
        const std::size_t lastPage = std::max<std::size_t>(1, (total + perPage - 1) / perPage);
        return Answer::json(200, {{"data", data},
                                  {"meta", {{"total", total}, {"perPage", perPage}, {"currentPage", page}, {"lastPage", lastPage}}}});
    });

    // One store; with with[]=template its linked store template comes embedded
    // (a template the record already holds stays as it is).
    server.builtinRoute("GET", "/stores/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto with = request.queryValues("with[]");
        if (std::find(with.begin(), with.end(), "template") == with.end())
            return std::nullopt;  // the generic find
        auto store = s->find("stores", request.path.substr(request.path.rfind('/') + 1));
        if (!store)
            return std::nullopt;
        const std::string templateId = store->value("templateId", std::string());
        if (const auto linked = templateId.empty() ? std::nullopt : s->find("store_templates", templateId);
            linked && !store->contains("template"))
            (*store)["template"] = *linked;
        return Answer::json(200, *store);
    });

    // A new store of the signed-in user; the slug is its subdomain and unique.
    // Without a session header the generic create answers.
    server.builtinRoute("POST", "/stores", [s](const LoggedRequest& request) -> std::optional<Answer> {
        if (request.header("Authorization").empty())
            return std::nullopt;
        const auto user = storesUserOf(*s, request);
        if (!user)
            return storesUnauthorized();
        ordered_json body = request.json();
        if (!body.is_object())
            return Answer::json(400, {{"message", "Body must be a JSON object"}});
        if (storesTrimmed(body.value("name", "")).empty())
            return storesInvalid(422, "The name field must be defined", "name");
        const std::string slug = body.value("slug", "");
        if (!std::regex_match(slug, std::regex("^[a-z]+[a-z0-9-]*$")))
            return storesInvalid(422, "The slug format is invalid", "slug");
        for (const auto& store : s->items("stores"))
            if (store.value("slug", "") == slug)
                return storesInvalid(422, "The slug has already been taken", "slug");
        ordered_json store = ordered_json::object();
        store["id"] = "s" + std::to_string(s->items("stores").size() + 100);
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.key() != "id")
                store[it.key()] = it.value();
        store["userId"] = user->value("id", "");
        store["members"] = ordered_json::object();
        const std::string now = standInNowIso();
        store["createdAt"] = now;
        store["updatedAt"] = now;
        s->put("stores", store);
        return Answer::json(200, store);
    });

    // The pending invitations addressed to the signed-in user's e-mail address.
    server.builtinRoute("GET", "/me/store-invites", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = storesUserOf(*s, request);
        if (!user)
            return storesUnauthorized();
        const std::string email = storesLower(storesTrimmed(user->value("email", "")));
        ordered_json invites = ordered_json::array();
        for (const auto& invite : s->items("__store_invites"))
            if (invite.value("status", "") == "pending" && storesLower(storesTrimmed(invite.value("email", ""))) == email)
                invites.push_back(storesWithStore(*s, invite));
        return Answer::json(200, invites);
    });

    server.builtinRoute("GET", "/stores/[^/]+/invites/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto invite = storesFindInvite(*s, storesPathPart(request, 3), storesPathPart(request, 5));
        if (!invite)
            return storesNotFound();
        return Answer::json(200, storesWithStore(*s, *invite));
    });

    // Accepting needs the invitation's token; the user joins the store's members.
    server.builtinRoute("POST", "/stores/[^/]+/invites/[^/]+/accept", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = storesUserOf(*s, request);
        if (!user)
            return storesUnauthorized();
        const std::string storeId = storesPathPart(request, 3);
        const std::string inviteId = storesPathPart(request, 5);
        const ordered_json body = request.json();
        const std::string token = body.is_object() ? body.value("token", "") : std::string();
        // The checks and the accept are one write under the server's lock: of two
        // accepts at once, one takes the invitation and the other finds it taken.
        std::optional<Answer> refused;
        const auto invite = s->writeStamped("__store_invites", inviteId, [&](ordered_json& stored) {
            if (stored.value("storeId", "") != storeId)
                refused = storesNotFound();
            else if (token.empty() || token != stored.value("token", ""))
                refused = storesInvalid(422, "The invitation token is invalid", "token");
            else if (stored.value("status", "") != "pending")
                refused = storesInvalid(422, "This invitation is no longer pending");
            else if (stored.value("expiresAt", "") < standInNowIso())
                refused = storesInvalid(422, "This invitation has expired");
            if (refused)
                return false;
            stored["status"] = "accepted";
            stored["acceptedAt"] = standInNowIso();
            return true;
        });
        if (!invite)
            return refused ? *refused : storesNotFound();
        const std::string userId = user->value("id", "");
        const ordered_json member = {{"userId", userId},
                                     {"name", user->value("name", user->value("email", ""))},
                                     {"role", invite->value("role", "viewer")},
                                     {"acceptedAt", standInNowIso()},
                                     {"expiredAt", nullptr},
                                     {"createdAt", standInNowIso()},
                                     {"active", true},
                                     {"metadata", ordered_json::object()},
                                     {"scopes", invite->contains("scopes") && (*invite)["scopes"].is_array()
                                                    ? (*invite)["scopes"]
                                                    : ordered_json::array()}};
        const auto joined = s->writeStamped("stores", storeId, [&](ordered_json& store) {
            if (!store["members"].is_object())
                store["members"] = ordered_json::object();
            store["members"][userId] = member;
            return true;
        });
        if (!joined) {
            // The store went meanwhile: the invitation joined nobody.
            (void)s->writeStamped("__store_invites", inviteId, [](ordered_json& stored) {
                stored["status"] = "pending";
                stored["acceptedAt"] = nullptr;
                return true;
            });
            return storesNotFound();
        }
        return Answer::json(200, member);
    });

    // A declined invitation leaves the pending list (marked revoked).
    server.builtinRoute("POST", "/stores/[^/]+/invites/[^/]+/decline", [s](const LoggedRequest& request) -> std::optional<Answer> {
        if (!storesUserOf(*s, request))
            return storesUnauthorized();
        const auto invite = storesFindInvite(*s, storesPathPart(request, 3), storesPathPart(request, 5));
        if (!invite)
            return storesNotFound();
        (void)s->writeStamped("__store_invites", invite->value("id", ""), [](ordered_json& stored) {
            stored["status"] = "revoked";
            return true;
        });
        return Answer::json(200, ordered_json::object());
    });

    server.builtinRoute("GET", "/__pictures/.+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = request.path.substr(std::string("/api/v1/__pictures/").size());
        const auto picture = s->find("__pictures", httplib::detail::decode_url(id, false));
        if (!picture)
            return storesNotFound();
        const auto bytes = base64Decode(picture->value("base64", ""));
        Answer answer;
        answer.body.assign(bytes.begin(), bytes.end());
        answer.contentType = picture->value("contentType", "application/octet-stream");
        return answer;
    });
}

}  // namespace selvo::testing
