// Landing page images for the stand-in server: the start action, the run
// clock that ends each run, and the finished picture.
#include "testing/stand_in/stand_in_landing_images.h"

#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

const char* const kLandingImageRuns = "__landing_image_runs";

bool landingRunAsksToFail(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find("fail") != std::string::npos;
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
        const std::string id = "ilp" + std::to_string(6600 + s->items(kLandingImageRuns).size());
        s->put(kLandingImageRuns, {{"id", id}, {"elapsedMs", 0}, {"fails", landingRunAsksToFail(text)}, {"done", false}});
        s->put("image_generations", {{"id", id},
                                     {"userId", user->value("id", "")},
                                     {"status", "pending"},
                                     {"tags", {"image_landing_page"}},
                                     {"prompt", text},
                                     {"aspectRatio", body.is_object() ? body.value("aspectRatio", "") : ""},
                                     {"generatedImageUrl", ""},
                                     {"createdAt", "2026-12-01T10:00:00.000Z"},
                                     {"updatedAt", "2026-12-01T10:00:00.000Z"}});
        return Answer::json(200, {{"success", true}, {"id", id}, {"message", "Landing page generation started"}});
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
        auto record = server.find("image_generations", id);
        if (!record)
            continue;
        (*record)["updatedAt"] = "2026-12-01T10:01:00.000Z";
        if (run.value("fails", false)) {
            (*record)["status"] = "failed";
            (*record)["configs"] = {{"error", "The image model could not draw this page."}};
        } else {
            (*record)["status"] = "completed";
            (*record)["generatedImageUrl"] = server.origin() + "/__ai/landing/" + id + ".png";
        }
        server.put("image_generations", *record);
    }
}

}  // namespace selvo::testing
