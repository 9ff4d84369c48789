#include "selvo/feedbacks/feedback_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json FeedbackUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string FeedbackUpdate::toString() const { return model::textForm(*this); }
std::size_t FeedbackUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
