// The custom domain calls of a store. Per store, the "__store_domains"
// resource ({id: store id, verified, recordsLive}) holds the flags tests set;
// the name lives in the store's own `domain`. Answers carry the offered
// methods, demo DNS instructions, the record checks and the store.
#include "testing/stand_in/stand_in_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::string domainStoreId(const LoggedRequest& request)
{
    // "/api/v1/stores/<storeId>/domain..."
    const std::string prefix = "/api/v1/stores/";
    const std::string rest = request.path.substr(prefix.size());
    return httplib::detail::decode_url(rest.substr(0, rest.find('/')), false);
}

ordered_json domainFlags(const StandInServer& server, const std::string& storeId)
{
    auto flags = server.find("__store_domains", storeId);
    return flags ? *flags : ordered_json{{"id", storeId}, {"verified", false}, {"recordsLive", false}};
}

std::string domainNameOf(const ordered_json& store)
{
    const auto it = store.find("domain");
    return it != store.end() && it->is_object() ? it->value("name", "") : std::string();
}

ordered_json domainInstructions(const std::string& storeId, const std::string& name)
{
    return {{"verification", ordered_json::array({{{"type", "TXT"},
                                                   {"domain", "_selvo-verify." + name},
                                                   {"value", "selvo-verify=" + storeId}}})},
            {"recommendedIPv4", ordered_json::array({{{"value", ordered_json::array({"203.0.113.10", "203.0.113.11"})}}})},
            {"recommendedCNAME", ordered_json::array({{{"value", "stores.selvo-edge.net"}}})}};
}

ordered_json domainMethods()
{
    return ordered_json::array({"A", "CNAME"});
}

Answer domainNotFound()
{
    return Answer::json(404, {{"message", "Resource not found"}});
}

// Marks the store's domain verified (once): the store as it now stands.
ordered_json domainMarkVerified(StandInServer& server, const ordered_json& store)
{
    const auto marked = server.writeStamped("stores", store.value("id", ""), [](ordered_json& stored) {
        if (!stored["domain"].is_object() || !stored["domain"].value("verifiedAt", ordered_json()).is_null())
            return false;
        stored["domain"]["verifiedAt"] = "2026-01-01T00:00:00.000Z";
        return true;
    });
    return marked ? *marked : server.find("stores", store.value("id", "")).value_or(store);
}

// Sets the store's domain: the store as stored, nothing when it is gone.
std::optional<ordered_json> domainSet(StandInServer& server, const std::string& storeId, const ordered_json& domain)
{
    return server.writeStamped("stores", storeId, [&](ordered_json& stored) {
        stored["domain"] = domain;
        return true;
    });
}

}  // namespace

void installStoreDomainRoutes(StandInServer& server)
{
    StandInServer* s = &server;

    server.builtinRoute("GET", "/stores/[^/]+/domain/status", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = domainStoreId(request);
        const auto store = s->find("stores", id);
        if (!store)
            return domainNotFound();
        const std::string name = domainNameOf(*store);
        return Answer::json(200, {{"domain", name.empty() ? ordered_json() : ordered_json{{"name", name}}},
                                  {"availableMethods", domainMethods()},
                                  {"dnsInstructions", domainInstructions(id, name)},
                                  {"verified", domainFlags(*s, id).value("verified", false)}});
    });

    server.builtinRoute("POST", "/stores/[^/]+/domain", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = domainStoreId(request);
        if (!s->find("stores", id))
            return domainNotFound();
        const ordered_json body = request.json();
        const std::string name = body.is_object() ? body.value("name", "") : std::string();
        if (name.empty())
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "The name field must be defined"},
                                                                       {"field", "name"}}})}});
        const auto store = domainSet(*s, id, {{"name", name}, {"verifiedAt", nullptr}, {"metadata", ordered_json::object()}});
        if (!store)
            return domainNotFound();
        return Answer::json(200, {{"store", *store},
                                  {"availableMethods", domainMethods()},
                                  {"dnsInstructions", domainInstructions(id, name)}});
    });

    server.builtinRoute("POST", "/stores/[^/]+/domain/check-dns", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = domainStoreId(request);
        auto store = s->find("stores", id);
        if (!store)
            return domainNotFound();
        const ordered_json flags = domainFlags(*s, id);
        const bool live = flags.value("recordsLive", false);
        const bool verified = live && flags.value("verified", false);
        const std::string name = domainNameOf(*store);
        const ordered_json body = request.json();
        const std::string method = body.is_object() ? body.value("method", "A") : std::string("A");
        const ordered_json checked = {{"status", live ? "found" : "missing"},
                                      {"name", "_selvo-verify." + name},
                                      {"message", live ? "TXT record found" : "TXT record not found"}};
        const ordered_json pointed = {{"status", live ? "found" : "missing"},
                                      {"name", method == "A" ? name : "www." + name},
                                      {"message", live ? "Record points to the store"
                                                       : (method == "A" ? "A record not found" : "CNAME record not found")}};
        if (verified)
            *store = domainMarkVerified(*s, *store);
        return Answer::json(200, {{"store", *store},
                                  {"recordChecks", ordered_json::array({checked, pointed})},
                                  {"allResolved", live},
                                  {"verified", verified}});
    });

    server.builtinRoute("POST", "/stores/[^/]+/domain/verify", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = domainStoreId(request);
        auto store = s->find("stores", id);
        if (!store)
            return domainNotFound();
        const bool verified = domainFlags(*s, id).value("verified", false);
        if (verified)
            *store = domainMarkVerified(*s, *store);
        return Answer::json(200, {{"store", *store}, {"verified", verified}});
    });

    server.builtinRoute("DELETE", "/stores/[^/]+/domain", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = domainStoreId(request);
        const auto store = domainSet(*s, id, nullptr);
        if (!store)
            return domainNotFound();
        return Answer::json(200, {{"store", *store}});
    });
}

}  // namespace selvo::testing
