// The feedback requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/shell/feedback/feedback_calls.h"

#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/files/storage_service.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui {

FeedbackCallsRef sdkFeedbackCalls()
{
    auto calls = std::make_shared<FeedbackCalls>();
    calls->uploadBytes = [](QByteArray bytes, QString name, std::optional<QString> folder) {
        return sv.storage.uploadBytes(std::move(bytes), std::move(name), std::move(folder));
    };
    calls->createFeedback = [](FeedbackCreate body) { return sv.feedbacks.create(std::move(body)); };
    calls->listFeedbacks = [](Json params) { return sv.feedbacks.list(std::nullopt, std::nullopt, std::move(params)); };
    calls->signedInUserId = []() -> std::optional<std::string> {
        if (sv.users.isSet() && sv.users->auth())
            return sv.users->auth()->user.id;
        return std::nullopt;
    };
    return calls;
}

}  // namespace selvo::ui
