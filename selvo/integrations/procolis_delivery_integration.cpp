#include "selvo/integrations/procolis_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProcolisDeliveryIntegration ProcolisDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProcolisDeliveryIntegration>(element);
}
Json ProcolisDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string ProcolisDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t ProcolisDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
