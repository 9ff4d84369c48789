// The AI landing page job of the stand-in server: POST
// /actions/generateAiLandingPage starts a job that GET
// /actions/getAiLandingPageJobStatus walks through its scripted run, read by
// read, ending with a page created in the product's store or a failure.
#include "testing/stand_in/stand_in_landing_ai.h"

#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

constexpr const char* kJobs = "__ai_landing_jobs";
constexpr const char* kAiLandingRuns = "__ai_landing_runs";

ordered_json aiLandingPageRecord(const std::string& id, const ordered_json& job)
{
    const std::string now = standInNowIso();
    const std::string name = job.value("name", std::string());
    const ordered_json hero = {{"id", "hero_" + id},
                               {"type", "custom"},
                               {"props", {{"title", name.empty() ? "Your new landing page" : name}}}};
    return {{"id", id},
            {"createdAt", now},
            {"updatedAt", now},
            {"name", name.empty() ? "AI landing page" : name},
            {"description", job.value("prompt", std::string())},
            {"templateId", nullptr},
            {"schema", nullptr},
            {"defaults",
             {{"pages", {{"landing_page", {{"sections", {{"main", {{"components", ordered_json::array({hero})}}}}}}}}},
              {"props", ordered_json::object()}}},
            {"productId", job.value("productId", std::string())},
            {"storeId", job.value("storeId", std::string())}};
}

}  // namespace

void scriptAiLandingRun(StandInServer& server, int ordinal, const AiLandingRun& run)
{
    server.put(kAiLandingRuns, {{"id", std::to_string(ordinal)},
                       {"outcome", run.outcome},
                       {"pendingReads", run.pendingReads},
                       {"error", run.error}});
}

void installLandingAiRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/generateAiLandingPage", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const ordered_json body = request.json();
        const std::string storeId = body.is_object() ? body.value("storeId", std::string()) : std::string();
        const std::string productId = body.is_object() ? body.value("productId", std::string()) : std::string();
        if (storeId.empty() || productId.empty())
            return Answer::json(422, {{"success", false}, {"error", "Store ID and product ID are required"}});
        if (!s->find("products", productId))
            return Answer::json(200, {{"success", false}, {"error", "Product not found"}});
        const int ordinal = int(s->items(kJobs).size()) + 1;
        const std::string jobId = "alj" + std::to_string(6500 + ordinal - 1);
        AiLandingRun run;
        if (auto scripted = s->find(kAiLandingRuns, std::to_string(ordinal))) {
            run.outcome = scripted->value("outcome", run.outcome);
            run.pendingReads = scripted->value("pendingReads", run.pendingReads);
            run.error = scripted->value("error", run.error);
        }
        s->put(kJobs, {{"id", jobId},
                       {"storeId", storeId},
                       {"productId", productId},
                       {"name", body.value("name", std::string())},
                       {"prompt", body.value("prompt", std::string())},
                       {"outcome", run.outcome},
                       {"pendingReads", run.pendingReads},
                       {"error", run.error},
                       {"reads", 0},
                       {"status", "pending"},
                       {"landingPageId", nullptr}});
        return Answer::json(200, {{"success", true}, {"jobId", jobId}, {"message", "Generation started"}});
    });
    server.builtinRoute("GET", "/actions/getAiLandingPageJobStatus", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto ids = request.queryValues("jobId");
        auto job = ids.empty() ? std::nullopt : s->find(kJobs, ids.front());
        if (!job)
            return Answer::json(404, {{"success", false}, {"error", "Job not found"}});
        const int reads = job->value("reads", 0) + 1;
        (*job)["reads"] = reads;
        if (job->value("status", "") == "pending" && reads > job->value("pendingReads", 1)) {
            if (job->value("outcome", "") == "failed") {
                (*job)["status"] = "failed";
            } else {
                const std::string pageId = "lp-ai-" + job->value("id", std::string());
                s->put("product_landing_pages", aiLandingPageRecord(pageId, *job));
                (*job)["status"] = "completed";
                (*job)["landingPageId"] = pageId;
            }
        }
        s->put(kJobs, *job);
        ordered_json answer = {{"success", true}, {"status", job->value("status", "pending")}};
        if ((*job)["landingPageId"].is_string())
            answer["landingPageId"] = (*job)["landingPageId"];
        if (answer["status"] == "failed" && !job->value("error", std::string()).empty())
            answer["error"] = job->value("error", std::string());
        return Answer::json(200, answer);
    });
}

}  // namespace selvo::testing
