#include "selvo/integrations/zrexpress_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ZrexpressDeliveryIntegration ZrexpressDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<ZrexpressDeliveryIntegration>(element);
}
Json ZrexpressDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string ZrexpressDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t ZrexpressDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
