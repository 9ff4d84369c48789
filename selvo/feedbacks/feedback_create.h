#pragma once

#include "selvo/core/model/model.h"
#include "selvo/feedbacks/feedback_status.h"

namespace selvo {

// The body of a new feedback; every key is sent, nulls included.
struct FeedbackCreate final {
    static constexpr std::string_view typeName = "FeedbackCreate";

    std::optional<std::string> id;
    std::string title;
    std::string details;
    List<std::string> tags;
    List<std::string> attachments;  // the screenshot's address first
    FeedbackPriority priority = FeedbackPriority::medium;
    JsonMap metadata;
    std::optional<std::string> appVersion;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &FeedbackCreate::id);
        v("title", &FeedbackCreate::title);
        v("details", &FeedbackCreate::details);
        v("tags", &FeedbackCreate::tags);
        v("attachments", &FeedbackCreate::attachments);
        v("priority", &FeedbackCreate::priority);
        v("metadata", &FeedbackCreate::metadata);
        v("appVersion", &FeedbackCreate::appVersion);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FeedbackCreate&) const = default;
};

}  // namespace selvo
