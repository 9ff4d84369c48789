#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/feedbacks/feedback.h"
#include "selvo/feedbacks/feedback_create.h"
#include "selvo/feedbacks/feedback_update.h"

namespace selvo {

// The feedbacks resource: create, find, list, update and delete.
class FeedbackRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<Feedback, FeedbackCreate, FeedbackUpdate>>>>>> {
public:
    explicit FeedbackRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("feedbacks")) {}
};

}  // namespace selvo
