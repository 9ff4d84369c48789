// The order actions outside the resources: the manual and bulk pixel events,
// the security integration's customer block, assignment to a member, the
// dispatcher, the payment checkout and the spreadsheet export's file and tab
// lists and header sync.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

std::optional<ordered_json> orderActionBody(const LoggedRequest& request)
{
    const ordered_json body = ordered_json::parse(request.body, nullptr, false);
    if (!body.is_object())
        return std::nullopt;
    return body;
}

std::vector<std::string> textsOf(const ordered_json& list)
{
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& item : list)
            if (item.is_string())
                out.push_back(item.get<std::string>());
    return out;
}

// Sets the confirmer of each known order and broadcasts the change; the ids it found.
std::vector<std::string> assignOrders(StandInServer& server, const std::vector<std::string>& ids, const std::string& memberId)
{
    std::vector<std::string> done;
    for (const std::string& id : ids) {
        const auto assigned = server.writeStamped("orders", id, [&](ordered_json& order) {
            order["confirmerId"] = memberId;
            return true;
        });
        if (assigned)
            done.push_back(id);
    }
    return done;
}

// Two demo spreadsheets of the linked account, and their tabs.
ordered_json demoSpreadsheets()
{
    return ordered_json::array({
        {{"id", "sheet4501"}, {"name", "Commandes boutique"},
         {"webViewLink", "https://docs.google.com/spreadsheets/d/sheet4501/edit"},
         {"createdTime", "2026-01-10T09:00:00.000Z"}, {"modifiedTime", "2026-12-01T18:30:00.000Z"}},
        {{"id", "sheet4502"}, {"name", "Suivi livraisons"},
         {"webViewLink", "https://docs.google.com/spreadsheets/d/sheet4502/edit"},
         {"createdTime", "2026-03-02T08:15:00.000Z"}, {"modifiedTime", "2026-11-20T12:00:00.000Z"}},
    });
}

ordered_json demoSheetTabs(const std::string& fileId)
{
    if (fileId == "sheet4501")
        return ordered_json::array({{{"id", 0}, {"title", "Commandes"}, {"index", 0}},
                                    {{"id", 4501}, {"title", "Archive"}, {"index", 1}}});
    if (fileId == "sheet4502")
        return ordered_json::array({{{"id", 0}, {"title", "Feuille 1"}, {"index", 0}}});
    return ordered_json::array();
}

}  // namespace

void installOrderActionsRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    for (const char* path : {"/actions/sendEventsToMetaPixel", "/actions/sendEventsToTiktokPixel"}) {
        server.builtinRoute("POST", path, [](const LoggedRequest& request) -> std::optional<Answer> {
            const auto body = orderActionBody(request);
            if (!body || !body->contains("event") || !(*body)["orderIds"].is_array())
                return Answer::json(422, {{"message", "event and orderIds are required"}});
            const auto orders = static_cast<long long>((*body)["orderIds"].size());
            return Answer::json(200, {{"totalOrders", orders}, {"totalSuccessfulEvents", orders}, {"totalFailedEvents", 0}});
        });
    }
    server.builtinRoute("POST", "/orders/assign", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !(*body)["orderId"].is_string() || !(*body)["memberId"].is_string())
            return Answer::json(422, {{"message", "orderId and memberId are required"}});
        const std::string id = (*body)["orderId"].get<std::string>();
        if (assignOrders(*s, {id}, (*body)["memberId"].get<std::string>()).empty())
            return Answer::json(404, {{"message", "order not found"}});
        return Answer::json(200, *s->find("orders", id));
    });
    server.builtinRoute("POST", "/orders/assignMany", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !(*body)["orderIds"].is_array() || !(*body)["memberId"].is_string())
            return Answer::json(422, {{"message", "orderIds and memberId are required"}});
        const auto done = assignOrders(*s, textsOf((*body)["orderIds"]), (*body)["memberId"].get<std::string>());
        return Answer::json(200, {{"assignedCount", static_cast<long long>(done.size())}});
    });
    server.builtinRoute("POST", "/stores/[^/]+/integrations/dispatcher/dispatch", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !(*body)["orderIds"].is_array() || !(*body)["strategy"].is_object())
            return Answer::json(422, {{"message", "orderIds and strategy are required"}});
        // The store's first confirmer takes them all: enough for trying the flow.
        const std::string storeId = request.path.substr(request.path.find("/stores/") + 8,
                                                        request.path.find("/integrations") - request.path.find("/stores/") - 8);
        std::string confirmer;
        if (const auto store = s->find("stores", storeId); store && (*store)["members"].is_object())
            for (const auto& [userId, member] : (*store)["members"].items())
                if (confirmer.empty() && member.value("role", "") == "confermer" && userId != store->value("userId", ""))
                    confirmer = userId;
        const auto done = confirmer.empty() ? std::vector<std::string>{} : assignOrders(*s, textsOf((*body)["orderIds"]), confirmer);
        return Answer::json(200, {{"dispatchedCount", static_cast<long long>(done.size())}});
    });
    server.builtinRoute("POST", "/orders/[^/]+/payment/checkout", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = request.path.substr(request.path.find("/orders/") + 8,
                                                   request.path.find("/payment") - request.path.find("/orders/") - 8);
        if (!s->find("orders", id))
            return Answer::json(404, {{"message", "order not found"}});
        return Answer::json(200, {{"checkoutUrl", "http://127.0.0.1:3333/pay/" + id}});
    });
    for (const char* path : {"/actions/sendEventToMetaPixel", "/actions/sendEventToTiktokPixel"}) {
        server.builtinRoute("POST", path, [](const LoggedRequest& request) -> std::optional<Answer> {
            const auto body = orderActionBody(request);
            if (!body || !body->contains("event") || !body->contains("orderId"))
                return Answer::json(422, {{"message", "event and orderId are required"}});
            return Answer::json(200, {{"success", true}, {"event", (*body)["event"]}});
        });
    }
    // Test events: a pixel id is required; the answer only says it went.
    for (const char* path : {"/actions/sendMetaPixelTestEvent", "/actions/sendTiktokPixelTestEvent"}) {
        server.builtinRoute("POST", path, [](const LoggedRequest& request) -> std::optional<Answer> {
            const auto body = orderActionBody(request);
            if (!body || body->value("id", "").empty())
                return Answer::json(422, {{"message", "id is required"}});
            return Answer::json(200, {{"success", true}});
        });
    }
    // The catalogue feed: a link per store and platform.
    server.builtinRoute("POST", "/actions/generateCatalogCsv", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || body->value("storeId", "").empty() || body->value("platform", "").empty())
            return Answer::json(422, {{"message", "storeId and platform are required"}});
        return Answer::json(200, {{"downloadUrl", "https://feeds.selvo.example/" + body->value("storeId", "") + "/" +
                                                      body->value("platform", "") + ".csv"},
                                  {"description", "Updated every hour."}});
    });
    server.builtinRoute("POST", "/stores/[^/]+/integrations/security/block", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !body->contains("orderId"))
            return Answer::json(422, {{"message", "orderId is required"}});
        return Answer::json(200, {{"blocked", true}, {"ttlSeconds", body->value("ttlSeconds", 0)}});
    });
    server.builtinRoute("GET", "/actions/fetchGoogleSheetsFilesByStoreId", [](const LoggedRequest& request) -> std::optional<Answer> {
        if (request.queryValues("storeId").empty())
            return Answer::json(422, {{"message", "storeId is required"}});
        return Answer::json(200, demoSpreadsheets());
    });
    server.builtinRoute("GET", "/actions/fetchGoogleSheetsTabsByFileId", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto files = request.queryValues("fileId");
        if (files.empty() || request.queryValues("storeId").empty())
            return Answer::json(422, {{"message", "storeId and fileId are required"}});
        return Answer::json(200, demoSheetTabs(files.front()));
    });
    // The spreadsheet grant: the consent address is a loopback page that stores
    // a demo grant in the store's googleSheet member when it is opened.
    server.builtinRoute("GET", "/oauth2/google/sheets/auth-url", [&server](const LoggedRequest& request) -> std::optional<Answer> {
        const auto stores = request.queryValues("storeId");
        if (stores.empty() || stores.front().empty())
            return Answer::json(422, {{"message", "storeId is required"}});
        return Answer::json(200, {{"authUrl", server.apiBase() + "/oauth2/google/sheets/consent?storeId=" + stores.front()}});
    });
    server.builtinRoute("GET", "/oauth2/google/sheets/consent", [&server](const LoggedRequest& request) -> std::optional<Answer> {
        const auto stores = request.queryValues("storeId");
        const auto linked = stores.empty() ? std::nullopt : server.writeStamped("stores", stores.front(), [](ordered_json& store) {
            ordered_json& integrations = store["integrations"];
            if (!integrations.is_object())
                integrations = ordered_json::object();
            ordered_json sheet = integrations.value("googleSheet", ordered_json::object());
            if (!sheet.is_object())
                sheet = ordered_json::object();
            sheet["oauth2"] = {{"access_token", "demo-sheets-grant"}, {"token_type", "Bearer"}, {"scope", "spreadsheets"}};
            integrations["googleSheet"] = sheet;
            return true;
        });
        if (!linked)
            return Answer::json(404, {{"message", "store not found"}});
        return Answer{.status = 200, .body = "<html><body>Google Sheets linked. You may close this page.</body></html>",
                      .contentType = "text/html"};
    });
    server.builtinRoute("POST", "/stores/[^/]+/integrations/google-sheets/sync-headers", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !body->contains("sheetId") || !body->contains("sheetName") || !(*body)["columns"].is_array())
            return Answer::json(422, {{"message", "sheetId, sheetName and columns are required"}});
        std::fprintf(stderr, "[stand-in] sync-headers %s %s\n", request.path.c_str(), body->dump().c_str());
        return Answer::json(200, {{"success", true}, {"columns", (*body)["columns"].size()}});
    });
}

}  // namespace selvo::testing
