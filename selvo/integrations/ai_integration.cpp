#include "selvo/integrations/ai_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AiIntegration AiIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<AiIntegration>(element);
}
Json AiIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string AiIntegration::toString() const { return model::textForm(*this); }
std::size_t AiIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
