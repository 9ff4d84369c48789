#include "selvo/feedbacks/feedback_history_event.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

FeedbackHistoryEvent FeedbackHistoryEvent::fromJson(simdjson::dom::element element)
{
    return model::readModel<FeedbackHistoryEvent>(element);
}
Json FeedbackHistoryEvent::toJson() const { return Json(model::writeModel(*this)); }
std::string FeedbackHistoryEvent::toString() const { return model::textForm(*this); }
std::size_t FeedbackHistoryEvent::hash() const { return model::hashModel(*this); }

}  // namespace selvo
