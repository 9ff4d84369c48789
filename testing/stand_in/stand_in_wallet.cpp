// The profile and wallet calls of the stand-in server: e-mail verification
// (codes of the "__email_codes" resource, {id: user id, code}), the passkeys of
// "__passkeys" ({id, userId, deviceName, createdAt}), social unlink, the four
// gateway calls and /deposits/send over the "deposits" resource, demo payment
// pages under /__pay/, and the card-payment provider's invoice call under
// /card-provider/api/v2 (token kStandInCardProviderToken).
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_wallet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include <atomic>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

Answer walletUnauthorized()
{
    return Answer::json(401, {{"message", "Unauthorized access"}});
}

std::string walletBearer(const LoggedRequest& request)
{
    const std::string header = request.header("Authorization");
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

}  // namespace

void installWalletRoutes(StandInServer& server, CurrentUserOf currentUser)
{
    StandInServer* s = &server;
    auto next = std::make_shared<std::atomic<int>>(100);

    server.builtinRoute("POST", "/users/auth/verify-email/resend", [currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        if (!currentUser(request))
            return walletUnauthorized();
        return Answer::json(200, {{"message", "Verification email sent"}});
    });
    server.builtinRoute("POST", "/users/auth/verify-email/confirm", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        const auto code = s->find("__email_codes", user->value("id", ""));
        const ordered_json body = request.json();
        if (!code || !body.contains("code") || !body["code"].is_string() || body["code"] != (*code)["code"])
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "Invalid verification code"}, {"field", "code"}}})}});
        s->writeStamped("users", user->value("id", ""), [](ordered_json& stored) {
            stored["emailVerifiedAt"] = standInNowIso();
            return true;
        });
        return Answer::json(200, {{"message", "Email verified"}});
    });

    server.builtinRoute("GET", "/passkeys", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        ordered_json list = ordered_json::array();
        for (const auto& key : s->items("__passkeys"))
            if (key.value("userId", "") == user->value("id", "")) {
                ordered_json shown = {{"id", key["id"]}};
                for (const char* field : {"deviceName", "createdAt"})
                    if (key.contains(field))
                        shown[field] = key[field];
                list.push_back(shown);
            }
        return Answer::json(200, {{"passkeys", list}});
    });
    server.builtinRoute("DELETE", "/passkeys/[^/]+", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        const std::string id = request.path.substr(request.path.rfind('/') + 1);
        ordered_json kept = ordered_json::array();
        bool found = false;
        for (const auto& key : s->items("__passkeys")) {
            if (key.value("id", "") == id && key.value("userId", "") == user->value("id", ""))
                found = true;
            else
                kept.push_back(key);
        }
        if (!found)
            return Answer::json(404, {{"message", "Passkey not found"}});
        s->seed("__passkeys", kept);
        return Answer::json(200, {{"message", "Passkey deleted"}});
    });
    server.builtinRoute("POST", "/social/unlink", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        const std::string provider = request.json().value("provider", "");
        const auto unlinked = s->writeStamped("users", user->value("id", ""), [&](ordered_json& stored) {
            const auto social = stored.find("social");
            return social != stored.end() && social->is_object() && social->erase(provider) > 0;
        });
        if (!unlinked)
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "Account not linked"}, {"field", "provider"}}})}});
        return Answer::json(200, {{"user", *unlinked}});
    });

    // Money between users: searchUser finds one user by id, email or phone
    // ({"user": null} when none); a transfer moves the amount between the two
    // wallets, records a user_transfer and answers the sender after it, or a
    // 422 whose message names the refusal.
    server.builtinRoute("GET", "/actions/searchUser", [s](const LoggedRequest& request) -> std::optional<Answer> {
        for (const char* key : {"id", "email", "phone"}) {
            const auto values = request.queryValues(key);
            if (values.empty())
                continue;
            for (const auto& user : s->items("users"))
                if (user.contains(key) && user[key].is_string() && user[key].get<std::string>() == values[0])
                    return Answer::json(200, {{"user", user}});
            return Answer::json(200, {{"user", nullptr}});
        }
        return Answer::json(422, {{"errors", ordered_json::array({{{"message", "id, email or phone is required"}, {"rule", "required"}, {"field", "id"}}})}});
    });
    // A wallet's transfers: those that debit or credit `accountId`, newest first, in pages with their meta.
    server.builtinRoute("GET", "/transfers", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto accounts = request.queryValues("accountId");
        if (accounts.empty() || accounts[0].empty())
            return std::nullopt;
        std::vector<ordered_json> matched;
        for (const auto& transfer : s->items("transfers"))
            if (transfer.value("debitAccountId", "") == accounts[0] || transfer.value("creditAccountId", "") == accounts[0])
                matched.push_back(transfer);
        std::stable_sort(matched.begin(), matched.end(), [](const ordered_json& a, const ordered_json& b) {
            return a.value("createdAt", "") > b.value("createdAt", "");
        });
        const auto pages = request.queryValues("page");
        const auto limits = request.queryValues("limit");
        const int page = std::max(1, pages.empty() ? 1 : std::atoi(pages[0].c_str()));
        const int perPage = std::max(1, limits.empty() ? 20 : std::atoi(limits[0].c_str()));
        ordered_json data = ordered_json::array();
        for (std::size_t i = std::size_t(page - 1) * perPage; i < matched.size() && i < std::size_t(page) * perPage; ++i)
            data.push_back(matched[i]);
        return Answer::json(200, {{"data", data},
                                  {"meta", {{"total", matched.size()}, {"perPage", perPage}, {"currentPage", page},
                                            {"lastPage", std::max<std::size_t>(1, (matched.size() + perPage - 1) / perPage)}}}});
    });
    auto refuse = [](const std::string& message, const std::string& field) {
        return Answer::json(422, {{"errors", ordered_json::array({{{"message", message}, {"rule", "transfer"}, {"field", field}}})}});
    };
    server.builtinRoute("POST", "/users/auth/transfer", [s, currentUser, next, refuse](const LoggedRequest& request) -> std::optional<Answer> {
        const auto sender = currentUser(request);
        if (!sender)
            return walletUnauthorized();
        const ordered_json body = request.json();
        const double amount = body.contains("amount") && body["amount"].is_number() ? body["amount"].get<double>() : 0;
        std::optional<ordered_json> recipient;
        for (const auto& [bodyKey, userKey] : {std::pair{"recipientId", "id"}, {"recipientEmail", "email"}, {"recipientPhone", "phone"}})
            if (body.contains(bodyKey) && body[bodyKey].is_string())
                for (const auto& user : s->items("users"))
                    if (user.contains(userKey) && user[userKey] == body[bodyKey])
                        recipient = user;
        if (!recipient)
            return refuse("Recipient not found", "recipientId");
        if ((*recipient)["id"] == (*sender)["id"])
            return refuse("Cannot transfer to yourself", "recipientId");
        if (amount <= 0)
            return refuse("Transfer amount must be positive", "amount");
        auto balanceOf = [](const ordered_json& user) {
            return user.contains("wallet") && user["wallet"].is_object() ? user["wallet"].value("balance", 0.0) : 0.0;
        };
        if (balanceOf(*sender) - amount < 500)
            return refuse("Sender must have at least 500 DZD left", "amount");
        // Each wallet moves under the server's lock, stamped as its user's newest write.
        const auto move = [&](const ordered_json& user, double by) {
            return s->writeStamped("users", user.value("id", ""), [&](ordered_json& stored) {
                       stored["wallet"]["balance"] = std::round((balanceOf(stored) + by) * 100) / 100;
                       return true;
                   })
                .value_or(user);
        };
        const ordered_json from = move(*sender, -amount);
        const ordered_json to = move(*recipient, amount);
        const std::string now = standInNowIso();
        s->put("transfers", {{"id", "tr" + std::to_string((*next)++)}, {"createdAt", now}, {"updatedAt", now},
                             {"debitAccountId", from["id"]}, {"creditAccountId", to["id"]}, {"amount", amount},
                             {"type", "user_transfer"}, {"referenceId", nullptr},
                             {"description", body.value("note", ordered_json())}, {"metadata", ordered_json::object()}});
        return Answer::json(200, {{"sender", from}});
    });
    // Deposits: every top-up records a pending deposit of the signed-in user.
    auto record = [s, next](const ordered_json& user, const ordered_json& body) {
        const std::string now = standInNowIso();
        ordered_json deposit = {{"id", "dep" + std::to_string((*next)++)},
                                {"createdAt", now},
                                {"updatedAt", now},
                                {"externalId", nullptr},
                                {"userId", user.value("id", "")},
                                {"amount", body.value("amount", ordered_json(0))},
                                {"currency", body.value("currency", ordered_json("DZD"))},
                                {"paymentMethod", body.value("paymentMethod", ordered_json())},
                                {"attachment", body.value("attachment", ordered_json())},
                                {"status", "pending"},
                                {"note", nullptr},
                                {"metadata", body.value("metadata", ordered_json::object())},
                                {"history", ordered_json::array()}};
        s->put("deposits", deposit);
        return deposit;
    };
    auto page = [s](const std::string& gateway, const ordered_json& deposit) {
        return s->origin() + "/__pay/" + gateway + "/" + deposit.value("id", "");
    };
    server.builtinRoute("POST", "/deposits/send", [currentUser, record](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        return Answer::json(200, record(*user, request.json()));
    });
    struct Gateway {
        const char* path;
        const char* name;
    };
    for (const Gateway gateway : {Gateway{"/deposits/paypal/create-order", "paypal"},
                                  Gateway{"/deposits/chargily/create-checkout", "chargily"},
                                  Gateway{"/deposits/stripe/create-session", "stripe"}}) {
        const std::string name = gateway.name;
        server.builtinRoute("POST", gateway.path, [currentUser, record, page, name](const LoggedRequest& request) -> std::optional<Answer> {
            const auto user = currentUser(request);
            if (!user)
                return walletUnauthorized();
            ordered_json body = request.json();
            body["paymentMethod"] = name;
            body["metadata"] = {{"paymentType", "automatic"}, {"paymentMethod", name}};
            const ordered_json deposit = record(*user, body);
            ordered_json answer = {{"success", true}, {"deposit", deposit}};
            if (name == "paypal")
                answer["approvalUrl"] = page(name, deposit);
            else if (name == "chargily")
                answer["checkoutUrl"] = page(name, deposit);
            else
                answer["stripe"] = {{"id", "cs_" + deposit.value("id", "")}, {"url", page(name, deposit)}};
            return Answer::json(200, answer);
        });
    }
    server.builtinRoute("POST", "/deposits/satim/create", [currentUser, record, page](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return walletUnauthorized();
        ordered_json body = request.json();
        body["paymentMethod"] = "satim";
        const ordered_json deposit = record(*user, body);
        return Answer::json(200, {{"success", true},
                                  {"deposit", deposit},
                                  {"satim",
                                   {{"orderId", "sat-" + deposit.value("id", "")},
                                    {"formUrl", page("satim", deposit)},
                                    {"errorCode", "0"},
                                    {"errorMessage", nullptr}}}});
    });

    server.outsideRoute("GET", "/__pay/.*", [](const LoggedRequest&) -> std::optional<Answer> {
        Answer answer;
        answer.contentType = "text/html";
        answer.body = "<!doctype html><title>Demo payment</title><p>Demo payment page of the stand-in server.</p>";
        return answer;
    });
    server.outsideRoute("POST", "/card-provider/api/v2/users/invoices", [s, next](const LoggedRequest& request) -> std::optional<Answer> {
        if (walletBearer(request) != kStandInCardProviderToken)
            return Answer::json(401, {{"message", "Unauthenticated."}});
        const ordered_json body = request.json();
        if (!body.contains("amount") || !body["amount"].is_number_integer())
            return Answer::json(422, {{"message", "The amount must be an integer."}});
        return Answer::json(200, {{"url", s->origin() + "/__pay/slickpay/inv" + std::to_string((*next)++)},
                                  {"message", "Invoice created"}});
    });
}

}  // namespace selvo::testing
