// AI images for the stand-in server: POST /image_generations/generate keeps
// a pending record that completes on its third read (the product-image
// wizard polls) or when its run ends on the run clock (the studio follows the
// user's channel); template previews under /__ai/preview/<n>.png; and the
// page-screenshot service's GET /v1/screenshot, answering a picture of our own.
#include "testing/stand_in/stand_in_ai_images.h"

#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <array>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

constexpr std::array<std::array<int, 3>, 8> kAiPalette = {{{0xC8, 0x7B, 0x4F},
                                                           {0x4F, 0x8A, 0xC8},
                                                           {0x6A, 0xA8, 0x5C},
                                                           {0xB5, 0x5C, 0xA8},
                                                           {0xD9, 0xA4, 0x41},
                                                           {0x5C, 0xA8, 0xA3},
                                                           {0x8C, 0x6B, 0xC8},
                                                           {0xC8, 0x4F, 0x5E}}};

Answer pngAnswer(std::size_t shade, int width, int height)
{
    const auto& c = kAiPalette[shade % kAiPalette.size()];
    Answer answer;
    answer.body = standInPng(c[0], c[1], c[2], width, height);
    answer.contentType = "image/png";
    return answer;
}

const char* const kAiImageRuns = "__ai_image_runs";
const char* const kScreenshots = "__screenshots";
const char* const kLogoRuns = "__logo_runs";

bool hasTag(const ordered_json& record, const char* tag)
{
    const auto tags = record.find("tags");
    return tags != record.end() && tags->is_array() && std::find(tags->begin(), tags->end(), ordered_json(tag)) != tags->end();
}

// A logo record as its script has it at the run's time, or the scripted error.
Answer readLogoRun(StandInServer& server, ordered_json record)
{
    const auto run = server.find(kLogoRuns, record.value("id", ""));
    if (run) {
        const auto elapsed = run->value("elapsedMs", std::int64_t(0));
        const ordered_json* due = nullptr;
        for (const ordered_json& step : (*run)["steps"])
            if (step.value("atMs", std::int64_t(0)) <= elapsed)
                due = &step;
        if (due && due->contains("status"))
            return Answer::json((*due)["status"].get<int>(), {{"message", "Image generation not found"}});
        if (due && due->contains("record")) {
            for (const auto& [key, value] : (*due)["record"].items())
                record[key] = value;
            record = server.put("image_generations", record);
        }
    }
    return Answer::json(200, record);
}

bool nameAsks(std::string text, const std::string& word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

bool asksToFail(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find("fail") != std::string::npos;
}

std::string originOf(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host);
}

}  // namespace

void installAiImagesRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    // Templates filtered by tag: a template matches when its tag list holds one of the asked tags.
    server.builtinRoute("GET", "/image_prompt_templates", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::vector<std::string> tags = request.queryValues("tags");
        if (tags.empty())
            return std::nullopt;
        const auto number = [&request](const char* key, int fallback) {
            const auto values = request.queryValues(key);
            return values.empty() ? fallback : std::max(1, std::atoi(values.front().c_str()));
        };
        const int page = number("page", 1);
        const int limit = number("limit", 20);
        std::vector<ordered_json> matched;
        for (const ordered_json& item : s->items("image_prompt_templates")) {
            const auto own = item.find("tags");
            if (own != item.end() && own->is_array()
                && std::any_of(own->begin(), own->end(), [&tags](const ordered_json& tag) {
                       return tag.is_string() && std::find(tags.begin(), tags.end(), tag.get<std::string>()) != tags.end();
                   }))
                matched.push_back(item);
        }
        ordered_json data = ordered_json::array();
        for (std::size_t i = std::size_t((page - 1) * limit); i < matched.size() && i < std::size_t(page * limit); ++i)
            data.push_back(matched[i]);
        const std::size_t last = std::max<std::size_t>(1, (matched.size() + std::size_t(limit) - 1) / std::size_t(limit));
        return Answer::json(200, {{"data", data},
                                  {"meta", {{"total", matched.size()}, {"perPage", limit}, {"currentPage", page},
                                            {"lastPage", last}}}});
    });
    // The public gallery: published generations, newest first, then the demo
    // posts of "__gallery_generations"; each carries its author as "user".
    server.builtinRoute("GET", "/image_generations/gallery", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto number = [&request](const char* key, int fallback) {
            const auto values = request.queryValues(key);
            return values.empty() ? fallback : std::max(1, std::atoi(values.front().c_str()));
        };
        const int page = number("page", 1);
        const int limit = number("limit", 24);
        std::vector<ordered_json> posts;
        const auto own = s->items("image_generations");
        for (auto it = own.rbegin(); it != own.rend(); ++it)
            if (it->value("status", "") == "published")
                posts.push_back(*it);
        for (const ordered_json& demo : s->items("__gallery_generations"))
            posts.push_back(demo);
        const std::string origin = originOf(request);
        const auto absolute = [&origin](ordered_json& object, const char* key) {
            if (object.contains(key) && object[key].is_string() && object[key].get<std::string>().rfind('/', 0) == 0)
                object[key] = origin + object[key].get<std::string>();
        };
        ordered_json data = ordered_json::array();
        for (std::size_t i = std::size_t((page - 1) * limit); i < posts.size() && i < std::size_t(page * limit); ++i) {
            ordered_json post = posts[i];
            if (!post.contains("user") || !post["user"].is_object()) {
                ordered_json user = ordered_json::object();
                const auto text = [](const ordered_json& object, const char* key) {
                    const auto it = object.find(key);
                    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
                };
                if (const auto found = s->find("users", text(post, "userId")))
                    user = {{"id", text(*found, "id")}, {"name", text(*found, "name")},
                            {"photoUrl", text(*found, "photoUrl")}};
                post["user"] = user;
            }
            absolute(post, "generatedImageUrl");
            absolute(post["user"], "photoUrl");
            data.push_back(post);
        }
        const std::size_t last = std::max<std::size_t>(1, (posts.size() + std::size_t(limit) - 1) / std::size_t(limit));
        return Answer::json(200, {{"data", data},
                                  {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", limit},
                                            {"total", posts.size()}}}});
    });
    server.builtinRoute("GET", "/image_generations/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string id = request.path.substr(request.path.rfind('/') + 1);
        auto record = s->find("image_generations", id);
        if (!record)
            return std::nullopt;
        // Landing page runs end on their own clock (stand_in_landing_images.cpp).
        if (hasTag(*record, "image_landing_page"))
            return Answer::json(200, *record);
        if (hasTag(*record, "logo"))
            return readLogoRun(*s, *record);
        // Counted in place: a run's clock moving the record meanwhile is kept. A
        // read is told on the hub only when it completes the record.
        const std::string picture = originOf(request) + "/__ai/generated/" + id + ".png";
        if (!s->update("image_generations", id, [&record, &picture](ordered_json& stored) {
                const int reads = stored.value("reads", 0) + 1;
                stored["reads"] = reads;
                const bool completes = reads >= 3 && stored.value("status", "") == "pending";
                if (completes) {
                    stored["status"] = "completed";
                    stored["generatedImageUrl"] = picture;
                }
                record = stored;
                return completes;
            }))
            return std::nullopt;
        return Answer::json(200, *record);
    });
    server.outsideRoute("GET", "/__ai/generated/ig([0-9]+)(-[0-9]+)?\\.png", [](const LoggedRequest& request) -> std::optional<Answer> {
        return pngAnswer(std::hash<std::string>{}(request.path), 512, 512);
    });
    server.outsideRoute("GET", "/__ai/logo/lg([0-9]+)\\.png", [](const LoggedRequest& request) -> std::optional<Answer> {
        return pngAnswer(std::hash<std::string>{}(request.path), 512, 512);
    });
    server.outsideRoute("GET", "/__ai/preview/([0-9]+)\\.png", [](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string name = request.path.substr(request.path.rfind('/') + 1);
        return pngAnswer(std::size_t(std::stoul(name)), 90, 160);
    });
    server.outsideRoute("GET", "/v1/screenshot", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto urls = request.queryValues("url");
        Answer answer = pngAnswer(std::hash<std::string>{}(urls.empty() ? std::string() : urls.front()), 512, 256);
        if (const auto setting = s->find(kScreenshots, "delay"))
            answer.delay = std::chrono::milliseconds(setting->value("ms", 0));
        return answer;
    });
}

void setScreenshotDelay(StandInServer& server, std::chrono::milliseconds delay)
{
    server.put(kScreenshots, {{"id", "delay"}, {"ms", delay.count()}});
}

void putOlderGenerations(StandInServer& server, const std::string& userId, int count)
{
    for (int i = 0; i < count; ++i)
        server.put("image_generations", {{"id", "older" + std::to_string(i)}, {"userId", userId}, {"status", "completed"},
                                         {"configs", {{"runId", "run0"}, {"prompt", "an older picture"}}}});
}

void installAiImageRunsRoutes(StandInServer& server, CurrentUserOf currentUser)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/generateLogo", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized"}});
        const ordered_json body = request.json();
        if (!body.is_object())
            return Answer::json(422, {{"message", "The body must be an object"}});
        const std::string name = body.value("logoName", "");
        if (nameAsks(name, "refuse"))
            return Answer::json(200, {{"success", false}, {"error", "Logo generation is not available right now."}});
        if (nameAsks(name, "noid"))
            return Answer::json(200, {{"success", true}, {"message", "Started"}});
        const std::string id = "lg" + std::to_string(s->items(kLogoRuns).size() + 1);
        s->put("image_generations", {{"id", id},
                                     {"userId", user->value("id", "")},
                                     {"title", name},
                                     {"status", "pending"},
                                     {"tags", {"logo"}},
                                     {"generatedImageUrl", ""},
                                     {"configs", {{"logoName", name},
                                                  {"aspectRatio", body.value("aspectRatio", "")},
                                                  {"colors", body.value("colors", ordered_json::array())}}},
                                     {"createdAt", "2026-12-01T10:00:00.000Z"}});
        const ordered_json last = nameAsks(name, "fail")
            ? ordered_json{{"status", "failed"}, {"error", "Content policy"}}
            : ordered_json{{"status", "published"}, {"generatedImageUrl", originOf(request) + "/__ai/logo/" + id + ".png"}};
        scriptLogoRun(*s, id, {{{"atMs", 0}, {"record", {{"status", "pending"}}}},
                               {{"atMs", 1000}, {"record", {{"status", "processing"}}}},
                               {{"atMs", 4000}, {"record", last}}});
        return Answer::json(200, {{"success", true}, {"id", id}, {"message", "Logo generation started"}});
    });
    server.builtinRoute("POST", "/image_generations/generate",
                        [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto part = [&request](const char* name) { return loggedPart(request.body, name).data; };
        const std::string asked = part("id");
        if (!asked.empty() && !s->find("image_generations", asked))
            return Answer::json(404, {{"message", "Image generation not found"}});
        const std::string id = !asked.empty() ? asked : "ig" + std::to_string(s->items("image_generations").size() + 4600);
        const std::string runId = "run" + std::to_string(s->items(kAiImageRuns).size() + 1);
        ordered_json configs = {{"runId", runId},
                                {"prompt", part("prompt")},
                                {"aspectRatio", part("aspectRatio")},
                                {"resolution", part("resolution")}};
        if (!part("model").empty())
            configs["model"] = part("model");
        const auto startRun = [&configs](ordered_json& record) {
            record["status"] = "pending";
            record["reads"] = 0;
            record["configs"] = configs;
            record["updatedAt"] = "2026-12-01T10:00:00.000Z";
            return true;
        };
        s->put(kAiImageRuns, {{"id", runId}, {"generationId", id}, {"elapsedMs", 0},
                              {"fails", asksToFail(part("prompt"))}, {"stage", "pending"}});
        // One more run of a generation takes it over in place: a picture its
        // previous run added meanwhile stays in its list.
        if (asked.empty() || !s->update("image_generations", id, startRun)) {
            ordered_json record = {{"id", id},
                                   {"title", nullptr},
                                   {"generatedImageUrl", ""},
                                   {"generations", ordered_json::array()},
                                   {"createdAt", "2026-12-01T10:00:00.000Z"}};
            if (const auto user = currentUser(request))
                record["userId"] = user->value("id", "");
            startRun(record);
            s->put("image_generations", record);
        }
        return Answer::json(200, {{"id", id}, {"status", "pending"}, {"configs", {{"runId", runId}}}});
    });
}

void scriptLogoRun(StandInServer& server, const std::string& generationId, const ordered_json& steps)
{
    server.put(kLogoRuns, {{"id", generationId}, {"elapsedMs", 0}, {"steps", steps}});
}

void advanceAiImageRuns(StandInServer& server, std::chrono::milliseconds by)
{
    for (ordered_json run : server.items(kLogoRuns)) {
        run["elapsedMs"] = run.value("elapsedMs", std::int64_t(0)) + by.count();
        server.put(kLogoRuns, run);
    }
    for (ordered_json run : server.items(kAiImageRuns)) {
        const std::string stage = run.value("stage", "done");
        if (stage == "done")
            continue;
        const auto elapsed = run.value("elapsedMs", std::int64_t(0)) + by.count();
        run["elapsedMs"] = elapsed;
        const std::string runId = run.value("id", "");
        std::string next = stage;
        if (elapsed >= kAiImageRunTime.count())
            next = run.value("fails", false) ? "failed" : "completed";
        else if (elapsed >= kAiImageRunTime.count() / 4)
            next = "processing";
        const std::string origin = server.origin();
        bool over = false;
        // In place: a read or a newer run of the record meanwhile is kept.
        const bool found = server.update("image_generations", run.value("generationId", ""), [&](ordered_json& record) {
            // A record read to completion, or taken over by a newer run, ends this one.
            over = record.value("status", "") == "completed" || record["configs"].value("runId", "") != runId;
            if (over || next == stage)
                return false;
            record["status"] = next;
            record["updatedAt"] = "2026-12-01T10:01:00.000Z";
            if (next == "failed") {
                record["configs"]["error"] = "The image model could not draw this picture.";
            } else if (next == "completed") {
                const std::string id = record.value("id", "");
                const std::string url = origin + "/__ai/generated/" + id + "-"
                                        + std::to_string(record["generations"].size() + 1) + ".png";
                record["generatedImageUrl"] = url;
                ordered_json image = {{"id", id + "-" + runId}, {"generatedImageUrl", url}, {"configs", record["configs"]}};
                image["configs"].erase("runId");
                record["generations"].push_back(image);
            }
            return true;
        });
        run["stage"] = !found || over ? "done" : next == "processing" || next == stage ? next : "done";
        server.put(kAiImageRuns, run);
    }
}

}  // namespace selvo::testing
