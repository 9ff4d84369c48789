#include "selvo/feedbacks/feedback.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Feedback Feedback::fromJson(simdjson::dom::element element) { return model::readModel<Feedback>(element); }
Json Feedback::toJson() const { return Json(model::writeModel(*this)); }
std::string Feedback::toString() const { return model::textForm(*this); }
std::size_t Feedback::hash() const { return model::hashModel(*this); }

}  // namespace selvo
