#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// The update payload of the feedbacks resource. Nothing changes a feedback from
// this client; it carries only setToNull, so its body is {}.
struct FeedbackUpdate final {
    static constexpr std::string_view typeName = "FeedbackUpdate";

    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &FeedbackUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FeedbackUpdate&) const = default;
};

}  // namespace selvo
