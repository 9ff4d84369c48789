// The session calls of the stand-in server: sign-in with the accounts of the
// "__accounts" resource ({email, password, userId}), tokens kept in memory.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <random>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

struct Sessions {
    std::mutex mutex;
    std::map<std::string, std::string> userOfToken;
    int next = 1;

    std::string issue(const std::string& userId)
    {
        std::lock_guard lock(mutex);
        std::random_device device;
        const std::string token = std::to_string(next++) + "|demo" + std::to_string(device());
        userOfToken[token] = userId;
        return token;
    }
    std::optional<std::string> userOf(const std::string& token)
    {
        std::lock_guard lock(mutex);
        const auto it = userOfToken.find(token);
        return it == userOfToken.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

ordered_json tokenJson(const std::optional<std::string>& bearer)
{
    return {{"type", "bearer"},
            {"name", nullptr},
            {"token", bearer ? ordered_json(*bearer) : ordered_json()},
            {"abilities", ordered_json::array({"*"})},
            {"lastUsedAt", nullptr},
            {"expiresAt", nullptr}};
}

std::string bearerOf(const LoggedRequest& request)
{
    const std::string header = request.header("Authorization");
    const std::string prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

Answer invalid(int status, const std::string& message, const std::string& field = {})
{
    ordered_json violation = {{"message", message}};
    if (!field.empty())
        violation["field"] = field;
    return Answer::json(status, {{"errors", ordered_json::array({violation})}});
}

}  // namespace

void installSessionRoutes(StandInServer& server)
{
    auto sessions = std::make_shared<Sessions>();
    StandInServer* s = &server;

    auto currentUser = [s, sessions](const LoggedRequest& request) -> std::optional<ordered_json> {
        const auto userId = sessions->userOf(bearerOf(request));
        return userId ? s->find("users", *userId) : std::nullopt;
    };
    auto signedIn = [s, sessions](const std::string& userId) -> Answer {
        const auto user = s->find("users", userId);
        if (!user)
            return invalid(400, "Invalid user credentials");
        return Answer::json(200, {{"user", *user}, {"token", tokenJson(sessions->issue(userId))}});
    };

    server.builtinRoute("POST", "/users/auth/signin", [s, signedIn](const LoggedRequest& request) -> std::optional<Answer> {
        const ordered_json body = request.json();
        for (const auto& account : s->items("__accounts"))
            if (account.value("email", "") == body.value("email", "") && account.value("password", "") == body.value("password", ""))
                return signedIn(account.value("userId", ""));
        return invalid(400, "Invalid user credentials");
    });
    server.builtinRoute("POST", "/users/auth/signup", [s, signedIn](const LoggedRequest& request) -> std::optional<Answer> {
        const ordered_json body = request.json();
        const std::string email = body.value("email", "");
        if (email.empty())
            return invalid(422, "The email field must be defined", "email");
        for (const auto& account : s->items("__accounts"))
            if (account.value("email", "") == email)
                return invalid(422, "The email has already been taken", "email");
        const std::string id = "u" + std::to_string(s->items("users").size() + 100);
        s->put("users", {{"id", id},
                         {"name", body.value("name", "")},
                         {"email", email},
                         {"phone", body.contains("phone") ? body["phone"] : ordered_json()},
                         {"createdAt", "2024-01-01T00:00:00.000Z"},
                         {"updatedAt", "2024-01-01T00:00:00.000Z"},
                         {"wallet", {{"currency", "DZD"}, {"balance", 0}}}});
        s->put("__accounts", {{"id", id}, {"email", email}, {"password", body.value("password", "")}, {"userId", id}});
        return signedIn(id);
    });
    server.builtinRoute("GET", "/users/auth", [currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized access"}});
        return Answer::json(200, {{"user", *user}, {"token", tokenJson(std::nullopt)}});
    });
    server.builtinRoute("PUT", "/users/auth", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized access"}});
        const ordered_json body = request.json();
        for (const char* key : {"name", "email", "phone", "photoUrl"})
            if (body.contains(key) && !body[key].is_null())
                (*user)[key] = body[key];
        s->put("users", *user);
        return Answer::json(200, *user);
    });
    server.builtinRoute("POST", "/users/auth/fcm-token", [currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        if (!currentUser(request))
            return Answer::json(401, {{"message", "Unauthorized access"}});
        return Answer::json(200, ordered_json::object());
    });
    server.builtinRoute("POST", "/users/auth/reset-password", [](const LoggedRequest&) -> std::optional<Answer> {
        return Answer::json(200, ordered_json::object());
    });
    server.builtinRoute("POST", "/social/[a-z]+/callback", [s, signedIn](const LoggedRequest& request) -> std::optional<Answer> {
        // The demo accepts the code "demo" for the first account.
        const auto accounts = s->items("__accounts");
        if (request.json().value("code", "") != "demo" || accounts.empty())
            return invalid(400, "Invalid authorization code");
        return signedIn(accounts[0].value("userId", ""));
    });
    server.builtinRoute("GET", "/passkeys", [](const LoggedRequest&) -> std::optional<Answer> {
        return Answer::json(200, {{"passkeys", ordered_json::array()}});
    });
}

}  // namespace selvo::testing
