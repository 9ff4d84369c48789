#include "selvo/integrations/clarity_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ClarityIntegration ClarityIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<ClarityIntegration>(element);
}
Json ClarityIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string ClarityIntegration::toString() const { return model::textForm(*this); }
std::size_t ClarityIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
