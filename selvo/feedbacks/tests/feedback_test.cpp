#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/parse.h"
#include "selvo/feedbacks/feedback.h"
#include "selvo/feedbacks/feedback_create.h"
#include "selvo/feedbacks/feedback_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace selvo {

namespace {

using selvo::testing::runTask;
using selvo::testing::sharedServer;

constexpr std::string_view kFeedback =
    R"({"id":"f1","userId":"u1","title":"Crash","createdAt":"2024-01-01T00:00:00Z",)"
    R"("updatedAt":"2024-01-01T00:00:00Z"})";

std::string feedbackWith(const char* changes)
{
    OrderedJson feedback = *Json::parse(kFeedback);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        feedback[key] = value;
    return feedback.dump();
}

std::string feedbackWithout(const std::string& key)
{
    OrderedJson feedback = *Json::parse(kFeedback);
    feedback.erase(key);
    return feedback.dump();
}

}  // namespace

TEST(FeedbackTest, MinimalFeedbackWritesEveryFieldWithItsDefaults)
{
    const Feedback feedback = parseModel<Feedback>(kFeedback);
    EXPECT_EQ(feedback.toJson().dump(),
              R"({"id":"f1","userId":"u1","title":"Crash","details":null,"tags":[],"attachments":[],)"
              R"("status":"pending","priority":"medium","metadata":{},"appVersion":null,"history":[],)"
              R"("createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z","resolvedAt":null})");

    const Feedback full = parseModel<Feedback>(feedbackWith(R"({"details":"On save","tags":["app_feedback"],
        "attachments":["https://cdn/s.png"],"status":"resolved","priority":"critical","metadata":{"os":"windows"},
        "appVersion":"2.1.0","resolvedAt":"2024-01-03T00:00:00Z",
        "history":[{"action":"created","timestamp":"2024-01-01T00:00:00Z"},
                   {"action":"status","userId":"admin","timestamp":"2024-01-03T00:00:00Z","comment":"fixed",
                    "changes":{"status":["pending","resolved"]}}]})"));
    EXPECT_EQ(full.status, FeedbackStatus::resolved);
    EXPECT_EQ(full.priority, FeedbackPriority::critical);
    const Feedback again = parseModel<Feedback>(full.toJson().dump());
    EXPECT_EQ(again, full);
    EXPECT_EQ(again.hash(), full.hash());
}

TEST(FeedbackTest, HistoryEventsWriteOnlyTheKeysTheyHold)
{
    struct Case {
        const char* event;
        const char* written;
    } cases[] = {
        {R"({"action":"created","timestamp":"2024-01-01T00:00:00Z"})",
         R"({"action":"created","timestamp":"2024-01-01T00:00:00.000Z"})"},
        {R"({"action":"edit","changes":{},"timestamp":"2024-01-01T00:00:00Z","userId":null})",
         R"({"action":"edit","timestamp":"2024-01-01T00:00:00.000Z","changes":{}})"},
        {R"({"comment":"ok","action":"note","userId":"u2","timestamp":"2024-01-01T00:00:00Z"})",
         R"({"action":"note","userId":"u2","timestamp":"2024-01-01T00:00:00.000Z","comment":"ok"})"},
    };
    for (const auto& c : cases) {
        const auto event = parseModel<FeedbackHistoryEvent>(c.event);
        EXPECT_EQ(event.toJson().dump(), c.written) << c.event;
        EXPECT_EQ(parseModel<FeedbackHistoryEvent>(event.toJson().dump()), event);
    }
    EXPECT_EQ(parseModel<FeedbackHistoryEvent>(cases[0].event).changes, std::nullopt);
}

TEST(FeedbackTest, MalformedFeedbackFailsTheWholeRead)
{
    const std::string cases[] = {
        feedbackWithout("id"),
        feedbackWithout("userId"),
        feedbackWithout("title"),
        feedbackWithout("createdAt"),
        feedbackWithout("updatedAt"),
        feedbackWith(R"({"status":"open"})"),
        feedbackWith(R"({"priority":"Medium"})"),
        feedbackWith(R"({"tags":["a",1]})"),
        feedbackWith(R"({"attachments":[null]})"),
        feedbackWith(R"({"history":[{"action":"x"}]})"),
        feedbackWith(R"({"history":[{"timestamp":"2024-01-01T00:00:00Z"}]})"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<Feedback>(text), JsonReadError) << text;
}

TEST(FeedbackRepositoryTest, CreateSendsEveryKeyAndReadsTheCreatedFeedback)
{
    sharedServer().reset();
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    FeedbackRepository feedbacks{client};
    const FeedbackCreate create{.title = "Crash",
                                .details = "On save",
                                .tags = {"app_feedback", "user_report", "screenshot"},
                                .attachments = {"https://cdn/s.png"},
                                .metadata = JsonMap{{"os", "windows"}}};
    EXPECT_EQ(create.toJson().dump(),
              R"({"id":null,"title":"Crash","details":"On save","tags":["app_feedback","user_report","screenshot"],)"
              R"("attachments":["https://cdn/s.png"],"priority":"medium","metadata":{"os":"windows"},)"
              R"("appVersion":null})");

    sharedServer().route("POST", "/feedbacks", [](const selvo::testing::LoggedRequest&) {
        return selvo::testing::Answer{200, feedbackWith(R"({"tags":["app_feedback"]})")};
    });
    const Feedback created = runTask(feedbacks.create(create));
    EXPECT_EQ(created.id, "f1");
    const auto logged = sharedServer().requests("POST", "/feedbacks");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].body, create.toJson().dump());
}

}  // namespace selvo
