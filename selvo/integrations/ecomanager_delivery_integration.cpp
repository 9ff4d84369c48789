#include "selvo/integrations/ecomanager_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EcomanagerDeliveryIntegration EcomanagerDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<EcomanagerDeliveryIntegration>(element);
}
Json EcomanagerDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string EcomanagerDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t EcomanagerDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
