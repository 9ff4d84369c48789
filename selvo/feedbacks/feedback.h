#pragma once

#include "selvo/core/model/model.h"
#include "selvo/feedbacks/feedback_history_event.h"
#include "selvo/feedbacks/feedback_status.h"

namespace selvo {

// A report a user sent from the application, usually with a screenshot.
struct Feedback final {
    static constexpr std::string_view typeName = "Feedback";

    std::string id;
    std::string userId;
    std::string title;
    std::optional<std::string> details;
    List<std::string> tags;
    List<std::string> attachments;  // addresses of attached files
    FeedbackStatus status = FeedbackStatus::pending;
    FeedbackPriority priority = FeedbackPriority::medium;
    JsonMap metadata;  // device and application details
    std::optional<std::string> appVersion;
    List<FeedbackHistoryEvent> history;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> resolvedAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Feedback::id, model::required);
        v("userId", &Feedback::userId, model::required);
        v("title", &Feedback::title, model::required);
        v("details", &Feedback::details);
        v("tags", &Feedback::tags);
        v("attachments", &Feedback::attachments);
        v("status", &Feedback::status);
        v("priority", &Feedback::priority);
        v("metadata", &Feedback::metadata);
        v("appVersion", &Feedback::appVersion);
        v("history", &Feedback::history);
        v("createdAt", &Feedback::createdAt, model::required);
        v("updatedAt", &Feedback::updatedAt, model::required);
        v("resolvedAt", &Feedback::resolvedAt);
    }

    [[nodiscard]] static Feedback fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Feedback&) const = default;
    template <class F>
    [[nodiscard]] Feedback copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
