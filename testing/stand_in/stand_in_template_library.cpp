// The component library and the store templates marketplace on the stand-in:
// lists of `template_components` and `store_templates` filtered by their
// query keys (storeId, policy), `q` over the texts, newest first and paged;
// `POST /template_components/<id>/fork` copying an entry into a store's
// library (version 1); `POST /store_templates/<id>/install` linking the store.
// Picture addresses in the records that start with "/" are answered below
// the server's own origin; `/__template_library/<name>.png` serves small
// generated pictures for them.
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::string libraryOrigin(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host);
}

std::string libraryLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string libraryNow()
{
    const std::time_t t = std::time(nullptr);
    const std::tm tm = standInUtcFields(t);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
    return buffer;
}

std::string libraryQuery(const LoggedRequest& request, const std::string& key)
{
    const auto values = request.queryValues(key);
    return values.empty() ? std::string() : values.front();
}

// "/…" picture addresses below the origin of the request.
ordered_json withPictures(ordered_json item, const std::string& origin)
{
    const auto absolute = [&](ordered_json& value) {
        if (value.is_string() && value.get<std::string>().starts_with("/"))
            value = origin + value.get<std::string>();
    };
    if (item.contains("imageUrl"))
        absolute(item["imageUrl"]);
    if (item.contains("screenshots") && item["screenshots"].is_array())
        for (auto& shot : item["screenshots"])
            absolute(shot);
    return item;
}

bool matchesText(const ordered_json& item, const std::string& wanted)
{
    if (wanted.empty())
        return true;
    for (const char* field : {"title", "subtitle", "category"}) {
        const auto it = item.find(field);
        if (it != item.end() && it->is_string() && libraryLower(it->get<std::string>()).find(wanted) != std::string::npos)
            return true;
    }
    if (const auto tags = item.find("tags"); tags != item.end() && tags->is_array())
        for (const auto& tag : *tags)
            if (tag.is_string() && libraryLower(tag.get<std::string>()).find(wanted) != std::string::npos)
                return true;
    return false;
}

Answer listOf(const StandInServer& server, const std::string& resource, const LoggedRequest& request)
{
    const std::string storeId = libraryQuery(request, "storeId");
    const std::string policy = libraryQuery(request, "policy");
    const std::string wanted = libraryLower(libraryQuery(request, "q"));
    std::vector<ordered_json> matched;
    for (const auto& item : server.items(resource)) {
        if (!storeId.empty() && item.value("storeId", "") != storeId)
            continue;
        if (!policy.empty() && item.value("policy", "") != policy)
            continue;
        if (matchesText(item, wanted))
            matched.push_back(item);
    }
    if (libraryQuery(request, "orderDirection") == "desc" || resource == "template_components")
        std::stable_sort(matched.begin(), matched.end(), [](const ordered_json& a, const ordered_json& b) {
            return a.value("createdAt", "") > b.value("createdAt", "");
        });
    const int page = std::max(1, std::atoi(libraryQuery(request, "page").c_str()));
    const int limit = std::atoi(libraryQuery(request, "limit").c_str());
    const int perPage = limit > 0 ? limit : 20;
    ordered_json data = ordered_json::array();
    const std::string origin = libraryOrigin(request);
    for (std::size_t i = std::size_t((page - 1) * perPage); i < matched.size() && i < std::size_t(page * perPage); ++i)
        data.push_back(withPictures(matched[i], origin));
    return Answer::json(200, {{"data", data},
                              {"meta",
                               {{"total", matched.size()},
                                {"perPage", perPage},
                                {"currentPage", page},
                                {"lastPage", std::max<std::size_t>(1, (matched.size() + perPage - 1) / perPage)}}}});
}

std::string idAt(const LoggedRequest& request, std::size_t fromEnd)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < request.path.size()) {
        auto end = request.path.find('/', start);
        if (end == std::string::npos)
            end = request.path.size();
        if (end > start)
            parts.push_back(httplib::detail::decode_url(request.path.substr(start, end - start), false));
        start = end + 1;
    }
    return fromEnd < parts.size() ? parts[parts.size() - 1 - fromEnd] : std::string();
}

Answer notFound() { return Answer::json(404, {{"message", "Resource not found"}}); }

}  // namespace

void installTemplateLibraryRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    for (const std::string resource : {"template_components", "store_templates"}) {
        server.builtinRoute("GET", "/" + resource, [s, resource](const LoggedRequest& request) {
            return std::optional(listOf(*s, resource, request));
        });
        server.builtinRoute("GET", "/" + resource + "/[^/]+", [s, resource](const LoggedRequest& request) {
            const auto item = s->find(resource, idAt(request, 0));
            return std::optional(item ? Answer::json(200, withPictures(*item, libraryOrigin(request))) : notFound());
        });
    }
    // Creates record the store's owner as the author, as the platform does.
    for (const std::string resource : {"template_components", "store_templates"}) {
        server.builtinRoute("POST", "/" + resource, [s, resource](const LoggedRequest& request) -> std::optional<Answer> {
            ordered_json item = ordered_json::parse(request.body, nullptr, false);
            if (!item.is_object())
                return Answer::json(422, {{"errors", {{{"message", "The body must be an object"}}}}});
            const auto store = s->find("stores", item.value("storeId", ""));
            const std::string title = item.contains("title") && item["title"].is_string() ? item.value("title", "") : "";
            // An author named in the body stands; else the store's owner.
            const bool named = item.contains("userId") && item["userId"].is_string();
            if ((!store && !named) || title.empty())
                return Answer::json(422, {{"errors", {{{"message", title.empty() ? "The title field is required"
                                                                                  : "The storeId field must be a store"},
                                                       {"rule", title.empty() ? "required" : "exists"},
                                                       {"field", title.empty() ? "title" : "storeId"}}}}});
            const std::string now = libraryNow();
            ordered_json record{{"id", (resource == "template_components" ? "c" : "st")
                                           + std::to_string(9000 + s->items(resource).size())}};
            record["userId"] = named ? item.value("userId", "") : store->value("userId", "");
            for (auto& [key, value] : item.items())
                record[key] = value;
            record["version"] = 1;
            record["createdAt"] = now;
            record["updatedAt"] = now;
            s->put(resource, record);
            return Answer::json(201, withPictures(record, libraryOrigin(request)));
        });
    }
    server.builtinRoute("POST", "/template_components/[^/]+/fork", [s](const LoggedRequest& request) {
        const auto source = s->find("template_components", idAt(request, 1));
        if (!source)
            return std::optional(notFound());
        const ordered_json body = ordered_json::parse(request.body, nullptr, false);
        const std::string storeId = body.is_object() ? body.value("storeId", "") : "";
        if (storeId.empty() || !s->find("stores", storeId))
            return std::optional(Answer::json(422, {{"errors", {{{"message", "The storeId field must be a store"},
                                                                {"rule", "exists"},
                                                                {"field", "storeId"}}}}}));
        ordered_json copy = *source;
        const std::string now = libraryNow();
        copy["id"] = source->value("id", "") + "_fork_" + std::to_string(s->items("template_components").size() + 1);
        copy["storeId"] = storeId;
        copy["parentId"] = source->value("id", "");
        copy["policy"] = "private";
        copy["version"] = 1;
        copy["createdAt"] = now;
        copy["updatedAt"] = now;
        s->put("template_components", copy);
        return std::optional(Answer::json(201, withPictures(copy, libraryOrigin(request))));
    });
    server.builtinRoute("POST", "/store_templates/[^/]+/install", [s](const LoggedRequest& request) {
        const auto storeTemplate = s->find("store_templates", idAt(request, 1));
        const ordered_json body = ordered_json::parse(request.body, nullptr, false);
        const std::string storeId = body.is_object() ? body.value("storeId", "") : "";
        if (!storeTemplate || storeId.empty())
            return std::optional(notFound());
        const auto store = s->writeStamped("stores", storeId, [&](ordered_json& stored) {
            stored["templateId"] = storeTemplate->value("id", "");
            return true;
        });
        if (!store)
            return std::optional(notFound());
        return std::optional(Answer::json(200, {{"storeTemplate", withPictures(*storeTemplate, libraryOrigin(request))},
                                                {"store", *store}}));
    });
    server.outsideRoute("GET", "/__template_library/[a-z0-9_-]+\\.png", [](const LoggedRequest& request) {
        const std::size_t shade = std::hash<std::string>{}(request.path);
        Answer answer;
        answer.body = standInPng(0x30 + int(shade % 0xA0), 0x50 + int(shade / 11 % 0x90), 0x70 + int(shade / 101 % 0x80),
                                 320, 200);
        answer.contentType = "image/png";
        return std::optional(answer);
    });
}

}  // namespace selvo::testing
