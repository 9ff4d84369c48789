#include "selvo/feedbacks/feedback_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json FeedbackCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string FeedbackCreate::toString() const { return model::textForm(*this); }
std::size_t FeedbackCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
