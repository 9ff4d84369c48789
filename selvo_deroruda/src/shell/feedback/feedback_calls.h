#pragma once

// The server requests of the feedback wrapper and its form, held by the
// wrapper; `sdkFeedbackCalls` sends them through the SDK.

#include "selvo/feedbacks/feedback.h"
#include "selvo/feedbacks/feedback_create.h"
#include "selvo/core/list_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct FeedbackCalls final {
    // Answers the stored file's address.
    std::function<QCoro::Task<QString>(QByteArray bytes, QString name, std::optional<QString> folder)> uploadBytes;
    std::function<QCoro::Task<Feedback>(FeedbackCreate body)> createFeedback;
    // The feedbacks matching `params` (a user's: "userId").
    std::function<QCoro::Task<ListResponse<Feedback>>(Json params)> listFeedbacks;
    // The signed-in user's id; none when no one is signed in.
    std::function<std::optional<std::string>()> signedInUserId;
};

using FeedbackCallsRef = std::shared_ptr<const FeedbackCalls>;

[[nodiscard]] FeedbackCallsRef sdkFeedbackCalls();

}  // namespace selvo::ui
