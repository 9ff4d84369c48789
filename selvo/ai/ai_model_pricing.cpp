#include "selvo/ai/ai_model_pricing.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AIModelPricing AIModelPricing::fromJson(simdjson::dom::element element)
{
    return model::readModel<AIModelPricing>(element);
}
Json AIModelPricing::toJson() const { return Json(model::writeModel(*this)); }
std::string AIModelPricing::toString() const { return model::textForm(*this); }
std::size_t AIModelPricing::hash() const { return model::hashModel(*this); }

AiModelPricing AiModelPricing::fromJson(simdjson::dom::element element)
{
    return model::readModel<AiModelPricing>(element);
}
std::string AiModelPricing::toString() const { return model::textForm(*this); }
std::size_t AiModelPricing::hash() const { return model::hashModel(*this); }

}  // namespace selvo
