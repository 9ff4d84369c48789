#include "selvo/ai/ai_model_tools.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AIModelTools AIModelTools::fromJson(simdjson::dom::element element) { return model::readModel<AIModelTools>(element); }
Json AIModelTools::toJson() const { return Json(model::writeModel(*this)); }
std::string AIModelTools::toString() const { return model::textForm(*this); }
std::size_t AIModelTools::hash() const { return model::hashModel(*this); }

}  // namespace selvo
