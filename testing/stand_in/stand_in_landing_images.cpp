// Landing page images for the stand-in server: the start action (with its
// quoted charge, refusals and a slow answer), the run clock that ends each
// run, the finished picture and the user's generations listed by tag.
#include "testing/stand_in/stand_in_landing_images.h"

#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

const char* const kLandingImageRuns = "__landing_image_runs";

const char* const kLandingImageDemo = "__landing_images";

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool asks(const std::string& text, const char* word)
{
    return lowered(text).find(word) != std::string::npos;
}

// The charge quoted for a start: by output size; none for a model without sizes.
std::optional<double> quotedCharge(const ordered_json& body)
{
    const std::string size = body.is_object() ? body.value("imageSize", "") : std::string();
    if (size == "1K")
        return 24.5;
    if (size == "2K")
        return 34.06;
    if (size == "4K")
        return 58.25;
    return std::nullopt;
}

// The tags asked for: repeated keys or comma-separated values, blanks dropped.
std::vector<std::string> askedTags(const LoggedRequest& request)
{
    std::vector<std::string> tags;
    for (const std::string& value : request.queryValues("tags")) {
        std::size_t from = 0;
        while (from <= value.size()) {
            const std::size_t comma = std::min(value.find(',', from), value.size());
            std::string tag = value.substr(from, comma - from);
            tag.erase(0, tag.find_first_not_of(' '));
            tag.erase(tag.find_last_not_of(' ') + 1);
            if (!tag.empty())
                tags.push_back(tag);
            from = comma + 1;
        }
    }
    return tags;
}

bool hasOneOf(const ordered_json& record, const std::vector<std::string>& tags)
{
    const auto own = record.find("tags");
    return own != record.end() && own->is_array() && std::any_of(own->begin(), own->end(), [&](const ordered_json& tag) {
               return tag.is_string() && std::find(tags.begin(), tags.end(), tag.get<std::string>()) != tags.end();
           });
}

}  // namespace

void installLandingImagesRoutes(StandInServer& server, CurrentUserOf currentUser)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/generateImageLandingPage",
                        [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized"}});
        const ordered_json body = request.json();
        const std::string text = body.is_object() ? body.value("text", "") : std::string();
        const std::chrono::milliseconds delay{asks(text, "slow") ? 1500 : 0};
        if (asks(text, "refuse")) {
            Answer refused = asks(text, "quietly") ? Answer::json(200, {{"success", false}})
                                                   : Answer::json(200, {{"success", false},
                                                                        {"error", "This brief cannot become a landing page."}});
            refused.delay = delay;
            return refused;
        }
        const std::string id = "ilp" + std::to_string(6600 + s->items(kLandingImageRuns).size());
        s->put(kLandingImageRuns, {{"id", id}, {"elapsedMs", 0}, {"fails", asks(text, "fail")}, {"done", false}});
        s->put("image_generations", {{"id", id},
                                     {"userId", user->value("id", "")},
                                     {"status", "pending"},
                                     {"tags", {"image_landing_page"}},
                                     {"prompt", text},
                                     {"aspectRatio", body.is_object() ? body.value("aspectRatio", "") : ""},
                                     {"generatedImageUrl", ""},
                                     {"createdAt", "2026-12-01T10:00:00.000Z"},
                                     {"updatedAt", "2026-12-01T10:00:00.000Z"}});
        ordered_json answer{{"success", true}, {"id", id}, {"message", "Landing page generation started"}};
        if (const auto charge = quotedCharge(body))
            answer["metadata"] = {{"quotedUserCostDzd", *charge}};
        Answer started = Answer::json(200, answer);
        started.delay = delay;
        return started;
    });
    // The user's own generations, newest first; asked tags keep those holding
    // one of them, with the demo records of the seed's hidden list after them.
    server.builtinRoute("GET", "/image_generations", [s, currentUser](const LoggedRequest& request) -> std::optional<Answer> {
        const std::vector<std::string> tags = askedTags(request);
        const auto user = currentUser(request);
        if (!user)
            return Answer::json(401, {{"message", "Unauthorized"}});
        const std::string userId = user->value("id", "");
        std::vector<ordered_json> matched;
        const ordered_json own = s->items("image_generations");
        for (auto it = own.rbegin(); it != own.rend(); ++it)
            if (it->value("userId", "") == userId && (tags.empty() || hasOneOf(*it, tags)))
                matched.push_back(*it);
        for (ordered_json demo : s->items(kLandingImageDemo)) {
            if (tags.empty() || demo.value("userId", "") != userId || !hasOneOf(demo, tags))
                continue;
            const std::string url = demo.value("generatedImageUrl", "");
            if (!url.empty() && url.front() == '/')
                demo["generatedImageUrl"] = s->origin() + url;
            matched.push_back(std::move(demo));
        }
        const auto number = [&](const char* key, int fallback) {
            const auto values = request.queryValues(key);
            return values.empty() ? fallback : std::max(1, std::atoi(values.front().c_str()));
        };
        const int page = number("page", 1);
        const int limit = number("limit", 10);
        ordered_json data = ordered_json::array();
        for (std::size_t i = std::size_t(page - 1) * std::size_t(limit); i < matched.size() && data.size() < std::size_t(limit); ++i)
            data.push_back(matched[i]);
        const std::size_t last = std::max<std::size_t>(1, (matched.size() + std::size_t(limit) - 1) / std::size_t(limit));
        return Answer::json(200, {{"data", data},
                                  {"meta", {{"total", matched.size()}, {"per_page", limit}, {"current_page", page},
                                            {"last_page", last}}}});
    });
    server.outsideRoute("GET", "/__ai/landing/ilp([0-9]+)\\.png", [](const LoggedRequest&) -> std::optional<Answer> {
        Answer answer;
        answer.body = standInPng(0xD9, 0x7A, 0x3C, 180, 640);
        answer.contentType = "image/png";
        return answer;
    });
}

void advanceLandingImageRuns(StandInServer& server, std::chrono::milliseconds by)
{
    for (ordered_json run : server.items(kLandingImageRuns)) {
        if (run.value("done", true))
            continue;
        const auto elapsed = run.value("elapsedMs", std::int64_t(0)) + by.count();
        run["elapsedMs"] = elapsed;
        if (elapsed < kLandingImageRunTime.count()) {
            server.put(kLandingImageRuns, run);
            continue;
        }
        run["done"] = true;
        server.put(kLandingImageRuns, run);
        const std::string id = run.value("id", "");
        const bool fails = run.value("fails", false);
        const std::string picture = server.origin() + "/__ai/landing/" + id + ".png";
        (void)server.update("image_generations", id, [fails, &picture](ordered_json& record) {
            record["updatedAt"] = "2026-12-01T10:01:00.000Z";
            if (fails) {
                record["status"] = "failed";
                record["configs"] = {{"error", "The image model could not draw this page."}};
            } else {
                record["status"] = "completed";
                record["generatedImageUrl"] = picture;
            }
            return true;
        });
    }
}

}  // namespace selvo::testing
