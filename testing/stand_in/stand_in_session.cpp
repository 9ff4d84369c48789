// The session calls of the stand-in server: sign-in with the accounts of the
// "__accounts" resource ({email, password, userId}), one-time codes of the
// "__auth_codes" resource ({id, code, userId}), the browser start of social
// sign-in, passkey ceremonies answered with fixed options; tokens kept in memory.
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_landing_images.h"
#include "testing/stand_in/stand_in_wallet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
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

// Percent-encodes everything but unreserved characters, so the text is safe in
// a query and in HTML alike.
std::string queryEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> queryValue(const LoggedRequest& request, const std::string& key)
{
    const auto values = request.queryValues(key);
    return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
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
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized access"}});
        const ordered_json body = request.json();
        // Under the lock: a wallet credited meanwhile stays.
        const auto saved = s->writeStamped("users", user->value("id", ""), [&](ordered_json& stored) {
            for (const char* key : {"name", "email", "phone", "photoUrl"})
                if (body.contains(key) && !body[key].is_null())
                    stored[key] = body[key];
            return true;
        });
        if (!saved)
            return Answer::json(401, {{"message", "Unauthorized access"}});
        return Answer::json(200, *saved);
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
    installWalletRoutes(server, currentUser);
    installLandingImagesRoutes(server, currentUser);
    installAiImageRunsRoutes(server, currentUser);

    // One-time auth codes: inspect reads the user, consume signs in once.
    auto codeItem = [s](const LoggedRequest& request) -> std::optional<ordered_json> {
        const ordered_json body = request.json();
        const auto code = body.value("authCode", "");
        for (const auto& item : s->items("__auth_codes"))
            if (!code.empty() && item.value("code", "") == code && !item.value("consumed", false))
                return item;
        return std::nullopt;
    };
    const auto codeNotFound = Answer::json(404, {{"message", "Auth code not found or expired"}});
    server.builtinRoute("POST", "/users/auth/code/inspect", [s, codeItem, codeNotFound](const LoggedRequest& request) -> std::optional<Answer> {
        const auto item = codeItem(request);
        const auto user = item ? s->find("users", item->value("userId", "")) : std::nullopt;
        if (!user)
            return codeNotFound;
        return Answer::json(200, {{"user", *user}});
    });
    server.builtinRoute("POST", "/users/auth/code/consume", [s, codeItem, codeNotFound, signedIn](const LoggedRequest& request) -> std::optional<Answer> {
        auto item = codeItem(request);
        if (!item || !s->find("users", item->value("userId", "")))
            return codeNotFound;
        (*item)["consumed"] = true;
        s->put("__auth_codes", *item);
        return signedIn(item->value("userId", ""));
    });

    // The browser start of a social sign-in: consent is immediate and the
    // browser goes back to the app's scheme with the demo code and the state
    // it was given.
    server.builtinRoute("GET", "/social/[a-z]+/redirect", [](const LoggedRequest& request) -> std::optional<Answer> {
        std::string scheme = queryValue(request, "callbackScheme").value_or("selvo");
        if (scheme.empty() || !std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::islower(c); }))
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "Invalid callback scheme"}, {"field", "callbackScheme"}}})}});
        std::string target = scheme + "://auth?code=demo";
        if (const auto state = queryValue(request, "state"))
            target += "&state=" + queryEncode(*state);
        Answer answer;
        answer.status = 302;
        answer.contentType = "text/html";
        answer.body = "<!doctype html><meta http-equiv=\"refresh\" content=\"0;url=" + target + "\"><a href=\"" + target
                    + "\">" + target + "</a>";
        return answer;
    });

    // Passkeys: fixed options; finishing signs in the first account (or answers
    // the signed-in user for a registration). Tests script failures over these.
    server.builtinRoute("POST", "/passkeys/register/start", [](const LoggedRequest&) -> std::optional<Answer> {
        return Answer::json(200, {{"challenge", "Y2hhbGxlbmdlLXJlZw"},
                                  {"rp", {{"id", "127.0.0.1"}, {"name", "Selvo"}}},
                                  {"user", {{"id", "dTE"}, {"name", "demo@selvo.dz"}, {"displayName", "Amina Demo"}}},
                                  {"pubKeyCredParams", ordered_json::array({{{"alg", -7}, {"type", "public-key"}}})},
                                  {"timeout", 60000},
                                  {"attestation", "none"}});
    });
    server.builtinRoute("POST", "/passkeys/register/finish", [currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized access"}});
        return Answer::json(200, {{"user", *user}, {"token", tokenJson(bearerOf(request))}});
    });
    server.builtinRoute("POST", "/passkeys/authenticate/start", [](const LoggedRequest&) -> std::optional<Answer> {
        return Answer::json(200, {{"challenge", "Y2hhbGxlbmdlLWF1dGg"},
                                  {"rpId", "127.0.0.1"},
                                  {"timeout", 60000},
                                  {"userVerification", "preferred"}});
    });
    server.builtinRoute("POST", "/passkeys/authenticate/finish", [s, signedIn](const LoggedRequest&) -> std::optional<Answer> {
        const auto accounts = s->items("__accounts");
        if (accounts.empty())
            return Answer::json(400, {{"error", "Unknown credential"}});
        return signedIn(accounts[0].value("userId", ""));
    });
}

}  // namespace selvo::testing
