// The order actions outside the resources: the manual pixel events, the
// security integration's customer block and the spreadsheet export's file and
// tab lists and header sync.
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
    for (const char* path : {"/actions/sendEventToMetaPixel", "/actions/sendEventToTiktokPixel"}) {
        server.builtinRoute("POST", path, [](const LoggedRequest& request) -> std::optional<Answer> {
            const auto body = orderActionBody(request);
            if (!body || !body->contains("event") || !body->contains("orderId"))
                return Answer::json(422, {{"message", "event and orderId are required"}});
            return Answer::json(200, {{"success", true}, {"event", (*body)["event"]}});
        });
    }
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
    server.builtinRoute("POST", "/stores/[^/]+/integrations/google-sheets/sync-headers", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto body = orderActionBody(request);
        if (!body || !body->contains("sheetId") || !body->contains("sheetName") || !(*body)["columns"].is_array())
            return Answer::json(422, {{"message", "sheetId, sheetName and columns are required"}});
        std::fprintf(stderr, "[stand-in] sync-headers %s %s\n", request.path.c_str(), body->dump().c_str());
        return Answer::json(200, {{"success", true}, {"columns", (*body)["columns"].size()}});
    });
}

}  // namespace selvo::testing
