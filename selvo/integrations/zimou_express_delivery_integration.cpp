#include "selvo/integrations/zimou_express_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ZimouExpressDeliveryIntegration ZimouExpressDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<ZimouExpressDeliveryIntegration>(element);
}
Json ZimouExpressDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string ZimouExpressDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t ZimouExpressDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
