#include "selvo/integrations/maystro_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

MaystroDeliveryIntegration MaystroDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<MaystroDeliveryIntegration>(element);
}
Json MaystroDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string MaystroDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t MaystroDeliveryIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
