#include "selvo/integrations/orderdz_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

OrderdzDeliveryIntegration OrderdzDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<OrderdzDeliveryIntegration>(element);
}
Json OrderdzDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string OrderdzDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t OrderdzDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
