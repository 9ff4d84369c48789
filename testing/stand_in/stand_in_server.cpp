#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_instant.h"

#include "testing/arabic_words.h"
#include "testing/at_end.h"
#include "testing/stand_in/stand_in_hub.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace selvo::testing {

using nlohmann::ordered_json;

void installSessionRoutes(StandInServer& server);
void installStoresRoutes(StandInServer& server);
void installStoreDomainRoutes(StandInServer& server);
void installStoreTeamRoutes(StandInServer& server);
void installOrderActionsRoutes(StandInServer& server);
void installCouriersRoutes(StandInServer& server);
void installPlatformCouriersRoutes(StandInServer& server);
void installFilesRoutes(StandInServer& server);
void installTemplateHostRoutes(StandInServer& server);
void installOrdersRoutes(StandInServer& server);
void installCatalogueRoutes(StandInServer& server);
void installWebhooksRoutes(StandInServer& server);
void installProductsRoutes(StandInServer& server);
void installLandingPagesRoutes(StandInServer& server);
void installStorageRoutes(StandInServer& server);
void installOrderFormRoutes(StandInServer& server);
void installYalidineRoutes(StandInServer& server);
void installAnalyticsRoutes(StandInServer& server);
void installProductAiRoutes(StandInServer& server);
void installCodeAiRoutes(StandInServer& server);
void installImageEditorRoutes(StandInServer& server);
void installAiImagesRoutes(StandInServer& server);
void installLandingAiRoutes(StandInServer& server);
void installImporterRoutes(StandInServer& server);
void installTemplateLibraryRoutes(StandInServer& server);
void installVoiceRoutes(StandInServer& server);
void installSocialRoutes(StandInServer& server);

namespace {

constexpr const char* kApi = "/api/v1";

bool iequals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string percentDecode(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

Pairs parseQuery(const std::string& query)
{
    Pairs pairs;
    std::size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string item = query.substr(start, end - start);
        if (!item.empty()) {
            const auto eq = item.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(percentDecode(item, true), "");
            else
                pairs.emplace_back(percentDecode(item.substr(0, eq), true), percentDecode(item.substr(eq + 1), true));
        }
        start = end + 1;
    }
    return pairs;
}

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(percentDecode(path.substr(start, end - start), false));
        start = end + 1;
    }
    return parts;
}

// The path routes match: decoded, but a slash sent encoded stays "%2F", so an
// id holding one stays one segment ("/invites/a%2Fb" is not "/invites/a/b").
std::string routedPath(const std::string& path)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = path.find("%2"); at != std::string::npos; at = path.find("%2", at + 1)) {
        if (at + 2 < path.size() && (path[at + 2] == 'F' || path[at + 2] == 'f')) {
            out += percentDecode(path.substr(from, at - from), false) + "%2F";
            from = at + 3;
        }
    }
    return out + percentDecode(path.substr(from), false);
}

bool matchesFilter(const ordered_json& item, const std::string& key, const std::vector<std::string>& values)
{
    auto it = item.find(key);
    if (it == item.end()) {
        // snake_case query keys match camelCase members (store_id -> storeId)
        std::string camel;
        bool upper = false;
        for (char c : key) {
            if (c == '_') {
                upper = true;
                continue;
            }
            camel += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        it = item.find(camel);
        if (it == item.end())
            return false;
    }
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    return std::find(values.begin(), values.end(), text) != values.end();
}

const std::set<std::string>& nonFilterKeys()
{
    static const std::set<std::string> keys{"page", "limit", "braxo", "order", "orderBy", "orderDirection", "sort", "search", "q",
                                            "include", "with", "fields"};
    return keys;
}

struct Route {
    std::string method;
    std::regex pattern;
    StandInServer::Handler handler;
};

struct Scripted {
    std::string method;
    std::string path;
    Answer answer;
    int remaining;
};

struct HeldAnswer {
    std::string method;
    std::string path;
    std::shared_future<void> held;
    int remaining;
};

struct CutAnswer {
    std::string method;
    std::string path;
    int remaining;
};

}  // namespace

std::string LoggedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (iequals(key, name))
            return value;
    return {};
}

std::size_t LoggedRequest::headerCount(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); }));
}

std::vector<std::string> LoggedRequest::queryValues(const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : query)
        if (k == key)
            values.push_back(v);
    return values;
}

std::string LoggedRequest::queryValue(const std::string& key) const
{
    for (const auto& [k, v] : query)
        if (k == key)
            return v;
    return {};
}

ordered_json LoggedRequest::json() const
{
    return body.empty() ? ordered_json() : ordered_json::parse(body, nullptr, false);
}

Answer Answer::json(int status, const ordered_json& body) { return Answer{status, body.dump()}; }

namespace {

void holdAnswer(const Answer& answer)
{
    std::this_thread::sleep_for(answer.delay);
    if (answer.held.valid())
        answer.held.wait_for(std::chrono::seconds(60));
}

// A record's "updatedAt", empty when it carries none.
std::string stampOf(const ordered_json& item)
{
    const auto stamped = item.find("updatedAt");
    return stamped != item.end() && stamped->is_string() ? stamped->get<std::string>() : std::string();
}

// `item`, written over a record stamped `held`, as that record's newest write:
// a later stamp it carries stays, any other becomes one just after `held`. A
// record without a stamp gets none.
void stampAsNewest(ordered_json& item, const std::string& held)
{
    const auto heldAt = standInInstant(held);
    if (!heldAt)
        return;
    const auto givenAt = standInInstant(stampOf(item));
    if (!givenAt || *givenAt <= *heldAt)
        item["updatedAt"] = standInStampAfter(held);
}

}  // namespace

struct StandInServer::Impl {
    httplib::Server server;
    std::thread thread;
    int atEnd = 0;  // the program's stop of this server at its end
    int beforeEach = 0;  // the scripts dropped as each test starts
    int port = 0;
    std::string host = "127.0.0.1";

    mutable std::mutex mutex;
    std::condition_variable streamSignal;
    std::map<std::string, std::vector<ordered_json>> data;
    // The reference lists the platform answers whole, without an envelope.
    std::set<std::string> bareLists{"currencies", "countries"};
    std::vector<Scripted> scripts;
    std::vector<HeldAnswer> heldAnswers;
    std::vector<CutAnswer> lostAnswers;  // loseAnswers: carried out, their answers cut
    std::vector<Route> routes;
    std::vector<Route> builtinRoutes;
    std::vector<Route> outsideRoutes;
    std::map<std::string, std::vector<std::string>> searchFields;  // kept across reset
    std::vector<LoggedRequest> log;
    HubBook hub;
    std::chrono::milliseconds pingInterval{10000};  // zero: no ping, an idle stream is silent
    bool refuseStreams = false;
    bool silent = false;
    // The Arabic words that came with data (answers, hub messages, request
    // bodies), kept across reset: what a screen may show in any language.
    mutable std::mutex wordsMutex;
    std::set<std::string> wordSet;
    std::vector<std::string> words;

    void noteWords(std::string_view text)
    {
        std::vector<std::string> found = arabicWords(text);
        if (found.empty())
            return;
        std::lock_guard lock(wordsMutex);
        for (std::string& word : found)
            if (wordSet.insert(word).second)
                words.push_back(std::move(word));
    }
    std::atomic<bool> stopping{false};
    ordered_json configs = ordered_json::object();
    int nextId = 1;

    void resetLocked()
    {
        data.clear();
        bareLists = {"currencies", "countries"};
        scripts.clear();
        heldAnswers.clear();
        lostAnswers.clear();
        routes.clear();
        log.clear();
        hub.clear();
        refuseStreams = false;
        silent = false;
        pingInterval = std::chrono::milliseconds(10000);
        configs = ordered_json::object();
        streamSignal.notify_all();
    }

    void seedLocked(const std::vector<std::pair<std::string, ordered_json>>& files)
    {
        for (const auto& [name, content] : files) {
            if (name == "configs") {
                configs = content;
                continue;
            }
            auto& list = data[name];
            for (const auto& item : content)
                list.push_back(item);
        }
    }

    void broadcastLocked(const std::string& channel, const ordered_json& payload)
    {
        noteWords(payload.dump());
        hub.broadcast(channel, payload);
        streamSignal.notify_all();
    }

    std::vector<std::string> channelsFor(const std::string& resource, const ordered_json& item) const
    {
        auto text = [&](const char* key) -> std::string {
            const auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::vector<std::string> channels;
        if (resource == "orders" && !text("storeId").empty())
            channels.push_back("stores/" + text("storeId") + "/orders");
        else if (resource == "stores" && !text("id").empty())
            channels.push_back("stores/" + text("id"));
        else if (resource == "product_landing_pages" && !text("storeId").empty())
            channels.push_back("stores/" + text("storeId") + "/product_landing_pages");
        else if (resource == "users" && !text("id").empty())
            channels.push_back("users/" + text("id"));
        else if (resource == "image_generations" && !text("userId").empty())
            channels.push_back("users/" + text("userId") + "/image_generations");
        return channels;
    }

    void announce(const std::string& resource, const char* event, const ordered_json& item)
    {
        for (const auto& channel : channelsFor(resource, item))
            broadcastLocked(channel, ordered_json{{"event", event}, {"data", item}});
    }

    void write(httplib::Response& res, const Answer& answer)
    {
        noteWords(answer.body);
        res.status = answer.status;
        if (!answer.location.empty())
            res.set_header("Location", answer.location);
        if (answer.dropConnection) {
            // Promises a body and ends the connection before writing it.
            res.set_content_provider(
                answer.body.size() + 64, answer.contentType.c_str(),
                [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // JSON names its charset (the answers are UTF-8): the HTTP library then
        // leaves it uncompressed, where its brotli (at the slowest setting) took
        // about 30 ms for a 4 KB answer, on every request of every test.
        if (answer.contentType == "application/json")
            res.set_content(answer.body, "application/json; charset=utf-8");
        else
            res.set_content(answer.body, answer.contentType.c_str());
    }

    std::optional<Answer> scripted(const LoggedRequest& request, const std::string& apiPath)
    {
        for (auto it = scripts.begin(); it != scripts.end(); ++it) {
            if (it->method == request.method && it->path == apiPath) {
                Answer answer = it->answer;
                if (it->remaining > 0 && --it->remaining == 0)
                    scripts.erase(it);
                return answer;
            }
        }
        return std::nullopt;
    }

    // The gate the server's own answer to this request waits for (under the lock).
    std::shared_future<void> heldAnswer(const LoggedRequest& request, const std::string& apiPath)
    {
        for (auto it = heldAnswers.begin(); it != heldAnswers.end(); ++it) {
            if (it->method == request.method && it->path == apiPath) {
                std::shared_future<void> held = it->held;
                if (--it->remaining == 0)
                    heldAnswers.erase(it);
                return held;
            }
        }
        return {};
    }

    // Whether the server's own answer to this request is to be lost (under the lock).
    bool lostAnswer(const LoggedRequest& request, const std::string& apiPath)
    {
        for (auto it = lostAnswers.begin(); it != lostAnswers.end(); ++it) {
            if (it->method == request.method && it->path == apiPath) {
                if (--it->remaining == 0)
                    lostAnswers.erase(it);
                return true;
            }
        }
        return false;
    }

    // The stored item of that id among `items`, or their end.
    static std::vector<ordered_json>::iterator itemOf(std::vector<ordered_json>& items, const std::string& id)
    {
        return std::find_if(items.begin(), items.end(), [&](const ordered_json& item) {
            const auto it = item.find("id");
            return it != item.end() && it->is_string() && it->get<std::string>() == id;
        });
    }

    // Never an id the resource already holds (the seed's, a posted one).
    std::string freshIdLocked(const std::string& resource)
    {
        auto& items = data[resource];
        std::string id;
        do
            id = resource.substr(0, 1) + std::to_string(nextId++);
        while (itemOf(items, id) != items.end());
        return id;
    }

    Answer crud(const LoggedRequest& request, const std::vector<std::string>& parts)
    {
        const auto notFound = Answer::json(404, {{"message", "Resource not found"}});
        // "__" resources are the server's own (sign-in accounts) and never served.
        if (parts.empty() || parts.size() > 2 || parts[0].rfind("__", 0) == 0)
            return notFound;
        const std::string& resource = parts[0];
        auto& items = data[resource];
        if (parts.size() == 1 && request.method == "GET")
            return list(resource, items, request.query);
        if (parts.size() == 1 && request.method == "POST") {
            ordered_json body = request.json();
            if (!body.is_object())
                return Answer::json(400, {{"message", "Body must be a JSON object"}});
            // A create sent again under the id it already made answers the record made
            // (as the orders route does), never a second record of that id.
            if (body.contains("id") && body["id"].is_string())
                if (const auto held = itemOf(items, body["id"].get<std::string>()); held != items.end())
                    return Answer::json(200, *held);
            ordered_json item = ordered_json::object();
            if (!body.contains("id") || !body["id"].is_string())
                item["id"] = freshIdLocked(resource);
            for (auto it = body.begin(); it != body.end(); ++it) {
                if (it.key() != "id" || it.value().is_string())  // a null id keeps the generated one
                    item[it.key()] = it.value();
            }
            const std::string now = standInNowIso();
            if (!item.contains("createdAt") || item["createdAt"].is_null())
                item["createdAt"] = now;
            item["updatedAt"] = now;
            items.push_back(item);
            announce(resource, "created", item);
            return Answer::json(200, item);
        }
        if (parts.size() != 2)
            return notFound;
        const auto found = itemOf(items, parts[1]);
        if (found == items.end())
            return notFound;
        if (request.method == "GET")
            return Answer::json(200, *found);
        if (request.method == "PUT" || request.method == "PATCH") {
            ordered_json body = request.json();
            if (!body.is_object())
                return Answer::json(400, {{"message", "Body must be a JSON object"}});
            const std::string stamp = standInStampAfter(stampOf(*found));
            for (auto it = body.begin(); it != body.end(); ++it)
                (*found)[it.key()] = it.value();
            (*found)["updatedAt"] = stamp;
            announce(resource, "updated", *found);
            return Answer::json(200, *found);
        }
        if (request.method == "DELETE") {
            const ordered_json item = *found;
            items.erase(found);
            announce(resource, "deleted", item);
            return Answer::json(200, ordered_json::object());
        }
        return notFound;
    }

    // `q` matches, ignoring ASCII case, a part of one of the resource's search fields.
    bool matchesSearch(const std::string& resource, const ordered_json& item, const Pairs& query) const
    {
        const auto fields = searchFields.find(resource);
        const auto q = std::find_if(query.begin(), query.end(), [](const auto& pair) { return pair.first == "q"; });
        if (fields == searchFields.end() || q == query.end() || q->second.empty())
            return true;
        auto lowered = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return text;
        };
        const std::string wanted = lowered(q->second);
        for (const auto& field : fields->second) {
            const auto it = item.find(field);
            if (it != item.end() && it->is_string() && lowered(it->get<std::string>()).find(wanted) != std::string::npos)
                return true;
        }
        return false;
    }

    Answer list(const std::string& resource, const std::vector<ordered_json>& items, const Pairs& query)
    {
        std::map<std::string, std::vector<std::string>> filters;
        int page = 1;
        int limit = 0;
        for (const auto& [key, value] : query) {
            if (key == "page")
                page = std::max(1, std::atoi(value.c_str()));
            else if (key == "limit")
                limit = std::max(0, std::atoi(value.c_str()));
            else if (!nonFilterKeys().count(key))
                filters[key].push_back(value);
        }
        std::vector<ordered_json> matched;
        for (const auto& item : items) {
            bool ok = true;
            for (const auto& [key, values] : filters)
                ok = ok && matchesFilter(item, key, values);
            if (ok && !matchesSearch(resource, item, query))
                ok = false;
            if (ok)
                matched.push_back(item);
        }
        const bool whole = bareLists.count(resource) && limit == 0;
        const int perPage = limit > 0 ? limit : whole ? std::max<int>(1, int(matched.size())) : 20;
        ordered_json pageItems = ordered_json::array();
        const std::size_t from = static_cast<std::size_t>((page - 1) * perPage);
        for (std::size_t i = from; i < matched.size() && i < from + static_cast<std::size_t>(perPage); ++i)
            pageItems.push_back(matched[i]);
        if (bareLists.count(resource))
            return Answer::json(200, pageItems);
        return Answer::json(200, ordered_json{{"data", pageItems},
                                              {"meta",
                                               {{"total", matched.size()},
                                                {"perPage", perPage},
                                                {"currentPage", page},
                                                {"lastPage", std::max<std::size_t>(1, (matched.size() + perPage - 1) / perPage)}}}});
    }

    void handle(const httplib::Request& req, httplib::Response& res, std::string body)
    {
        LoggedRequest request;
        request.method = req.method;
        request.target = req.target;
        const auto q = req.target.find('?');
        request.path = req.target.substr(0, q);
        if (q != std::string::npos)
            request.query = parseQuery(req.target.substr(q + 1));
        for (const auto& [key, value] : req.headers) {
            if (iequals(key, "REMOTE_ADDR") || iequals(key, "REMOTE_PORT") || iequals(key, "LOCAL_ADDR")
                || iequals(key, "LOCAL_PORT"))
                continue;
            request.headers.emplace_back(key, value);
        }
        request.body = std::move(body);
        noteWords(request.body);

        if (request.path == "/__transmit/events" && request.method == "GET") {
            openStream(request, res, connectedSocket(req.remote_port, req.local_port));
            return;
        }

        // A request the stand-in answers itself is logged with its change made, so that
        // a test that sees it logged sees what it did; one that a test's route or script
        // may hold is logged as it arrives, and so is every hub call.
        std::unique_lock lock(mutex);
        bool logged = false;
        const auto logOnce = [&] {  // under the lock
            if (!std::exchange(logged, true))
                log.push_back(request);
        };
        const auto logAnswered = [&] {  // with the lock let go
            lock.lock();
            logOnce();
            lock.unlock();
        };

        if (request.path == "/__transmit/subscribe" || request.path == "/__transmit/unsubscribe") {
            logOnce();
            const bool subscribing = request.path == "/__transmit/subscribe";
            const ordered_json body = request.json();
            if (auto answer = scripted(request, request.path)) {
                // A success takes effect as the call arrives, on the stream open then; its answer may come later.
                if (answer->status < 300)
                    subscribing ? hub.subscribe(body) : hub.unsubscribe(body);
                lock.unlock();
                holdAnswer(*answer);
                write(res, *answer);
                return;
            }
            res.status = subscribing ? hub.subscribe(body) : hub.unsubscribe(body);
            return;
        }

        std::string apiPath = request.path;
        if (apiPath.rfind(kApi, 0) == 0)
            apiPath = apiPath.substr(std::char_traits<char>::length(kApi));
        else if (apiPath.rfind("/storage/", 0) != 0) {  // stored files are served beside the API
            // An outside service's answer holds after its handler (Answer::held): logged
            // with the handler's change made, as the stand-in's own routes.
            const std::string decoded = routedPath(apiPath);
            std::vector<Route> outside = outsideRoutes;
            lock.unlock();
            for (const auto& route : outside) {
                if (route.method == request.method && std::regex_match(decoded, route.pattern)) {
                    if (auto answer = route.handler(request)) {
                        logAnswered();
                        holdAnswer(*answer);
                        write(res, *answer);
                        return;
                    }
                }
            }
            logAnswered();
            write(res, Answer::json(404, {{"message", "Not under the API"}}));
            return;
        }
        if (auto answer = scripted(request, apiPath)) {
            logOnce();
            lock.unlock();
            holdAnswer(*answer);
            write(res, *answer);
            return;
        }
        const std::string decodedPath = routedPath(apiPath);
        const std::vector<Route> tests = routes;
        const std::vector<Route> own = builtinRoutes;
        const auto matches = [&](const Route& route) {
            return route.method == request.method && std::regex_match(decodedPath, route.pattern);
        };
        if (std::any_of(tests.begin(), tests.end(), matches))
            logOnce();
        lock.unlock();
        for (const auto& route : tests) {
            if (matches(route)) {
                if (auto answer = route.handler(request)) {
                    lock.lock();
                    answer->dropConnection = answer->dropConnection || lostAnswer(request, apiPath);
                    lock.unlock();
                    holdAnswer(*answer);
                    write(res, *answer);
                    return;
                }
            }
        }
        for (const auto& route : own) {
            if (matches(route)) {
                if (auto answer = route.handler(request)) {
                    lock.lock();
                    logOnce();
                    const std::shared_future<void> held = heldAnswer(request, apiPath);
                    answer->dropConnection = answer->dropConnection || lostAnswer(request, apiPath);
                    lock.unlock();
                    if (held.valid())
                        held.wait_for(std::chrono::seconds(60));
                    holdAnswer(*answer);
                    write(res, *answer);
                    return;
                }
            }
        }
        lock.lock();
        logOnce();
        if (apiPath == "/configs" && request.method == "GET") {
            write(res, Answer::json(200, configs));
            return;
        }
        Answer answer = crud(request, splitPath(apiPath));
        const std::shared_future<void> held = heldAnswer(request, apiPath);
        answer.dropConnection = lostAnswer(request, apiPath);
        lock.unlock();
        if (held.valid())
            held.wait_for(std::chrono::seconds(60));
        write(res, answer);
    }

    // An events stream as the platform's hub opens one: refused without a uid,
    // ":ok" at once, no caching or buffering on the way, then the channels'
    // frames and, when a ping interval is set, a ping message while idle.
    void openStream(const LoggedRequest& request, httplib::Response& res, int socket)
    {
        std::lock_guard lock(mutex);
        log.push_back(request);
        if (refuseStreams) {
            write(res, Answer::json(503, {{"message", "Hub unavailable"}}));
            return;
        }
        std::string uid;
        for (const auto& [key, value] : request.query)
            if (key == "uid")
                uid = value;
        if (uid.empty()) {
            write(res, Answer::json(500, {{"message", "Missing required field \"uid\" in the request body"}}));
            return;
        }
        auto stream = hub.open(uid);
        stream->socket = socket;
        stream->queue.emplace_back(kHubHello);
        res.status = 200;
        res.set_header("Cache-Control", "private, no-cache, no-store, must-revalidate, max-age=0, no-transform");
        res.set_header("Expire", "0");
        res.set_header("Pragma", "no-cache");
        res.set_header("X-Accel-Buffering", "no");
        res.set_chunked_content_provider("text/event-stream", [this, stream](size_t, httplib::DataSink& sink) {
            // The client's leaving is seen within this, as a hub sees a closed connection.
            constexpr auto kLook = std::chrono::milliseconds(20);
            std::unique_lock lock(mutex);
            auto lastSent = std::chrono::steady_clock::now();
            while (!stream->closed && !stopping) {
                if (!stream->queue.empty()) {
                    std::string chunk = std::move(stream->queue.front());
                    stream->queue.pop_front();
                    lock.unlock();
                    const bool ok = sink.write(chunk.data(), chunk.size());
                    lock.lock();
                    if (!ok)
                        break;
                    lastSent = std::chrono::steady_clock::now();
                    continue;
                }
#ifdef _WIN32
                // There the library's own check sees the peer's end; it may wait
                // for room to write, so not under the lock.
                lock.unlock();
                const bool left = !sink.is_writable();
                lock.lock();
#else
                const bool left = peerLeft(stream->socket);
#endif
                if (left)
                    break;
                const auto now = std::chrono::steady_clock::now();
                if (pingInterval.count() > 0 && !silent && now - lastSent >= pingInterval) {
                    stream->queue.push_back(hubPingFrame());
                    continue;
                }
                auto wake = now + kLook;
                if (pingInterval.count() > 0 && !silent)
                    wake = std::min(wake, lastSent + pingInterval);
                streamSignal.wait_until(lock, wake);
            }
            const bool ended = stream->closed || stopping;
            hub.close(stream);
            lock.unlock();
            if (ended)
                sink.done();
            return ended;
        });
    }
};

StandInServer::StandInServer() : m_impl(std::make_unique<Impl>())
{
    auto& server = m_impl->server;
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);  // answers are written in two parts: no Nagle wait between them
    server.set_read_timeout(5, 0);
    server.set_payload_max_length(64 * 1024 * 1024);
    // The library's default shares the port (SO_REUSEPORT): a second server
    // on a fixed port would bind beside the first and take half its calls.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
#ifdef _WIN32
        // There SO_REUSEADDR lets a second server take a bound port: the port is held alone instead.
        setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof(yes));
#else
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
#endif
    });
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { m_impl->handle(req, res, req.body); };
    // Writes read their body raw, so that multipart bodies reach the log as sent.
    auto withBody = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        if (req.is_multipart_form_data()) {
            // Logged as one "name; filename; content type" header line per part, then its bytes.
            reader(
                [&](const httplib::MultipartFormData& part) {
                    body += "\r\n--part name=\"" + part.name + "\"; filename=\"" + part.filename
                            + "\"; content-type=\"" + part.content_type + "\"\r\n";
                    return true;
                },
                [&](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
        } else {
            reader([&](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
        }
        m_impl->handle(req, res, std::move(body));
    };
    server.Get(".*", handler);
    server.Post(".*", withBody);
    server.Put(".*", withBody);
    server.Patch(".*", withBody);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    installSessionRoutes(*this);
    installStoresRoutes(*this);
    installStoreDomainRoutes(*this);
    installStoreTeamRoutes(*this);
    installCouriersRoutes(*this);
    installPlatformCouriersRoutes(*this);
    installFilesRoutes(*this);
    installTemplateHostRoutes(*this);
    installOrdersRoutes(*this);
    installCatalogueRoutes(*this);
    installWebhooksRoutes(*this);
    installProductsRoutes(*this);
    installLandingPagesRoutes(*this);
    installStorageRoutes(*this);
    installOrderFormRoutes(*this);
    installAnalyticsRoutes(*this);
    installAiImagesRoutes(*this);
    installLandingAiRoutes(*this);
    installImporterRoutes(*this);
    installYalidineRoutes(*this);
    installOrderActionsRoutes(*this);
    installProductAiRoutes(*this);
    installCodeAiRoutes(*this);
    installImageEditorRoutes(*this);
    installTemplateLibraryRoutes(*this);
    installVoiceRoutes(*this);
    installSocialRoutes(*this);
}

StandInServer::~StandInServer() { stop(); }

void StandInServer::start(int port, const std::string& host)
{
    m_impl->host = host;
    m_impl->stopping = false;
    if (port == 0)
        m_impl->port = m_impl->server.bind_to_any_port(host);
    else if (m_impl->server.bind_to_port(host, port))
        m_impl->port = port;
    else
        throw std::runtime_error("Cannot listen on " + host + ":" + std::to_string(port));
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl->atEnd = atEnd([this] { stop(); });
    m_impl->beforeEach = beforeEachTest([this] { clearScripts(); });
}

void StandInServer::stop()
{
    if (!m_impl->thread.joinable())
        return;
    cancelAtEnd(m_impl->atEnd);
    cancelBeforeEachTest(m_impl->beforeEach);
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
        m_impl->streamSignal.notify_all();
    }
    m_impl->server.stop();
    m_impl->thread.join();
}

int StandInServer::port() const { return m_impl->port; }
std::string StandInServer::origin() const { return "http://" + m_impl->host + ":" + std::to_string(m_impl->port); }
std::string StandInServer::apiBase() const { return origin() + kApi; }

std::vector<std::string> StandInServer::dataWordsFrom(std::size_t from) const
{
    std::lock_guard lock(m_impl->wordsMutex);
    const auto& words = m_impl->words;
    return from < words.size() ? std::vector<std::string>(words.begin() + std::ptrdiff_t(from), words.end())
                               : std::vector<std::string>{};
}

void StandInServer::reset()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->resetLocked();
}

void StandInServer::seed(const std::string& resource, const ordered_json& items)
{
    std::lock_guard lock(m_impl->mutex);
    auto& list = m_impl->data[resource];
    for (const auto& item : items)
        list.push_back(item);
}

namespace {

using SeedFiles = std::vector<std::pair<std::string, ordered_json>>;

// The seed folder's files by resource name, configs among them. Parsed once a
// process while no file changes (a server is started and reset for nearly
// every test, and the demo data is a megabyte of JSON).
std::shared_ptr<const SeedFiles> readSeedFolder(const std::string& folder)
{
    struct Read {
        std::string stamp;  // each file's name, size and time of writing
        std::shared_ptr<const SeedFiles> files;
    };
    static std::mutex mutex;
    static std::map<std::string, Read> reads;

    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::string stamp;
    for (const auto& path : paths) {
        stamp += path.filename().string() + ':' + std::to_string(std::filesystem::file_size(path)) + ':'
                 + std::to_string(std::filesystem::last_write_time(path).time_since_epoch().count()) + '\n';
    }
    std::lock_guard lock(mutex);
    Read& read = reads[folder];
    if (!read.files || read.stamp != stamp) {
        auto files = std::make_shared<SeedFiles>();
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files->emplace_back(path.stem().string(), ordered_json::parse(text));
        }
        read = {std::move(stamp), std::move(files)};
    }
    return read.files;
}

}  // namespace

void StandInServer::loadSeedFolder(const std::string& folder)
{
    const auto files = readSeedFolder(folder);
    std::lock_guard lock(m_impl->mutex);
    m_impl->seedLocked(*files);
}

void StandInServer::resetToSeed(const std::string& folder)
{
    const auto files = readSeedFolder(folder);
    std::lock_guard lock(m_impl->mutex);
    m_impl->resetLocked();
    m_impl->seedLocked(*files);
}

ordered_json StandInServer::items(const std::string& resource) const
{
    std::lock_guard lock(m_impl->mutex);
    ordered_json out = ordered_json::array();
    const auto it = m_impl->data.find(resource);
    if (it != m_impl->data.end())
        for (const auto& item : it->second)
            out.push_back(item);
    return out;
}

void StandInServer::setBareList(const std::string& resource, bool bare)
{
    std::lock_guard lock(m_impl->mutex);
    if (bare)
        m_impl->bareLists.insert(resource);
    else
        m_impl->bareLists.erase(resource);
}

void StandInServer::script(const std::string& method, const std::string& path, Answer answer, int times)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->scripts.push_back({method, path, std::move(answer), times});
}

void StandInServer::clearScripts()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->scripts.clear();
    m_impl->heldAnswers.clear();
    m_impl->lostAnswers.clear();
}

void StandInServer::route(const std::string& method, const std::string& pathPattern, Handler handler)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes.push_back({method, std::regex(pathPattern), std::move(handler)});
}

void StandInServer::slowDown(const std::string& method, const std::string& path, std::chrono::milliseconds delay,
                             int times)
{
    auto left = std::make_shared<std::atomic<int>>(times);
    route(method, std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"),
          [left, delay](const LoggedRequest&) -> std::optional<Answer> {
              if (left->fetch_sub(1) > 0)
                  std::this_thread::sleep_for(delay);
              return std::nullopt;
          });
}

void StandInServer::holdAnswers(const std::string& method, const std::string& path, std::shared_future<void> held,
                                int times)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->heldAnswers.push_back({method, path, std::move(held), times});
}

void StandInServer::loseAnswers(const std::string& method, const std::string& path, int times)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->lostAnswers.push_back({method, path, times});
}

void StandInServer::setSearchFields(const std::string& resource, std::vector<std::string> fields)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->searchFields[resource] = std::move(fields);
}

void StandInServer::builtinRoute(const std::string& method, const std::string& pathPattern, Handler handler)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->builtinRoutes.push_back({method, std::regex(pathPattern), std::move(handler)});
}

void StandInServer::outsideRoute(const std::string& method, const std::string& pathPattern, Handler handler)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->outsideRoutes.push_back({method, std::regex(pathPattern), std::move(handler)});
}

ordered_json StandInServer::put(const std::string& resource, const ordered_json& item)
{
    std::lock_guard lock(m_impl->mutex);
    auto& items = m_impl->data[resource];
    for (auto& existing : items) {
        if (existing.value("id", "") == item.value("id", "")) {
            const std::string held = stampOf(existing);
            existing = item;
            stampAsNewest(existing, held);
            m_impl->announce(resource, "updated", existing);
            return existing;
        }
    }
    items.push_back(item);
    m_impl->announce(resource, "created", item);
    return item;
}

bool StandInServer::update(const std::string& resource, const std::string& id, const std::function<bool(ordered_json&)>& edit)
{
    std::lock_guard lock(m_impl->mutex);
    auto& items = m_impl->data[resource];
    const auto found = std::find_if(items.begin(), items.end(), [&](const ordered_json& item) { return item.value("id", "") == id; });
    if (found == items.end())
        return false;
    const std::string held = stampOf(*found);
    if (edit(*found)) {
        stampAsNewest(*found, held);
        m_impl->announce(resource, "updated", *found);
    }
    return true;
}

std::optional<ordered_json> StandInServer::writeStamped(const std::string& resource, const std::string& id,
                                                       const std::function<bool(ordered_json&)>& edit)
{
    std::optional<ordered_json> written;
    update(resource, id, [&](ordered_json& item) {
        const std::string held = stampOf(item);
        if (!edit(item))
            return false;
        // Stamped here, so a record that carried none gets one too.
        item["updatedAt"] = standInStampAfter(held);
        written = item;
        return true;
    });
    return written;
}

std::string StandInServer::freshId(const std::string& resource)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->freshIdLocked(resource);
}

void StandInServer::remove(const std::string& resource, const std::string& id)
{
    std::lock_guard lock(m_impl->mutex);
    auto& items = m_impl->data[resource];
    const auto found = std::find_if(items.begin(), items.end(), [&](const ordered_json& item) { return item.value("id", "") == id; });
    if (found == items.end())
        return;
    const ordered_json item = *found;
    items.erase(found);
    m_impl->announce(resource, "deleted", item);
}

std::optional<ordered_json> StandInServer::find(const std::string& resource, const std::string& id) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto it = m_impl->data.find(resource);
    if (it == m_impl->data.end())
        return std::nullopt;
    for (const auto& item : it->second)
        if (item.value("id", "") == id)
            return item;
    return std::nullopt;
}

ordered_json StandInServer::item(const std::string& resource, const std::string& id) const
{
    auto found = find(resource, id);
    if (!found)
        throw std::runtime_error("The stand-in holds no " + resource + " " + id);
    return std::move(*found);
}

std::vector<LoggedRequest> StandInServer::requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

std::vector<LoggedRequest> StandInServer::requests(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(m_impl->mutex);
    std::vector<LoggedRequest> out;
    const std::string full = path.rfind("/__transmit", 0) == 0 ? path : std::string(kApi) + path;
    for (const auto& request : m_impl->log)
        if (request.method == method && request.path == full)
            out.push_back(request);
    return out;
}

std::vector<LoggedRequest> StandInServer::appRequests(const std::string& method, const std::string& path) const
{
    std::vector<LoggedRequest> out = requests(method, path);
    std::erase_if(out, [](const LoggedRequest& request) { return request.headerCount(kSelfCallHeader) > 0; });
    return out;
}

void StandInServer::clearLog()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->log.clear();
}

void StandInServer::broadcast(const std::string& channel, const ordered_json& payload)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->broadcastLocked(channel, payload);
}

std::vector<std::string> StandInServer::channelsOf(const std::string& uid) const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->hub.channelsOf(uid);
}

bool StandInServer::listened(const std::string& channel) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto& streams = m_impl->hub.streams();
    return std::any_of(streams.begin(), streams.end(),
                       [&](const auto& stream) { return !stream->closed && stream->channels.contains(channel); });
}

int StandInServer::openStreams() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->hub.streams().size());
}

bool StandInServer::streamOpen(const std::string& uid) const
{
    std::lock_guard lock(m_impl->mutex);
    return std::any_of(m_impl->hub.streams().begin(), m_impl->hub.streams().end(),
                       [&](const auto& stream) { return stream->uid == uid && !stream->closed; });
}

void StandInServer::setPingInterval(std::chrono::milliseconds interval)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->pingInterval = interval;
    m_impl->streamSignal.notify_all();
}

void StandInServer::setRefuseStreams(bool refuse)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->refuseStreams = refuse;
}

void StandInServer::setSilent(bool silent)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->silent = silent;
}

void StandInServer::dropStreams()
{
    std::lock_guard lock(m_impl->mutex);
    for (const auto& stream : m_impl->hub.streams())
        stream->closed = true;
    m_impl->streamSignal.notify_all();
}

void StandInServer::sendRawToStreams(const std::string& chunk)
{
    std::lock_guard lock(m_impl->mutex);
    for (const auto& stream : m_impl->hub.streams())
        stream->queue.push_back(chunk);
    m_impl->streamSignal.notify_all();
}

std::vector<HubCall> StandInServer::hubCalls() const
{
    std::lock_guard lock(m_impl->mutex);
    std::vector<HubCall> calls;
    for (const auto& request : m_impl->log) {
        if (request.method != "POST")
            continue;
        std::string action;
        if (request.path == "/__transmit/subscribe")
            action = "subscribe";
        else if (request.path == "/__transmit/unsubscribe")
            action = "unsubscribe";
        else
            continue;
        const ordered_json body = request.json();
        const bool object = body.is_object();
        calls.push_back({action, object ? body.value("uid", "") : "", object ? body.value("channel", "") : ""});
    }
    return calls;
}

int StandInServer::streamRequests() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(std::count_if(m_impl->log.begin(), m_impl->log.end(), [](const LoggedRequest& r) {
        return r.method == "GET" && r.path == "/__transmit/events";
    }));
}

void StandInServer::setConfigs(const ordered_json& configs)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->configs = configs;
}

}  // namespace selvo::testing
