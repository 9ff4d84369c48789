#include "selvo/integrations/yalidine_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

YalidineDeliveryIntegration YalidineDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<YalidineDeliveryIntegration>(element);
}
Json YalidineDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string YalidineDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t YalidineDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
