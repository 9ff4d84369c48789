#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One action taken on a feedback. Writes action and timestamp always, the other
// keys only when they are set.
struct FeedbackHistoryEvent final {
    static constexpr std::string_view typeName = "FeedbackHistoryEvent";

    std::string action;
    std::optional<std::string> userId;
    DateTime timestamp;
    std::optional<std::string> comment;
    std::optional<JsonMap> changes;  // stays null when absent

    template <class V>
    static constexpr void fields(V& v)
    {
        v("action", &FeedbackHistoryEvent::action, model::required);
        v("userId", &FeedbackHistoryEvent::userId, model::omitNull);
        v("timestamp", &FeedbackHistoryEvent::timestamp, model::required);
        v("comment", &FeedbackHistoryEvent::comment, model::omitNull);
        v("changes", &FeedbackHistoryEvent::changes, model::omitNull);
    }

    [[nodiscard]] static FeedbackHistoryEvent fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FeedbackHistoryEvent&) const = default;
    template <class F>
    [[nodiscard]] FeedbackHistoryEvent copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
