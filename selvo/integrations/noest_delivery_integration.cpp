#include "selvo/integrations/noest_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

NoestDeliveryIntegration NoestDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<NoestDeliveryIntegration>(element);
}
Json NoestDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string NoestDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t NoestDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
