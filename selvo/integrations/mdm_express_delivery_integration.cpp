#include "selvo/integrations/mdm_express_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

MdmExpressDeliveryIntegration MdmExpressDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<MdmExpressDeliveryIntegration>(element);
}
Json MdmExpressDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string MdmExpressDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t MdmExpressDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
