#include "selvo/integrations/ecotrack_delivery_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EcotrackDeliveryIntegration EcotrackDeliveryIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<EcotrackDeliveryIntegration>(element);
}
Json EcotrackDeliveryIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string EcotrackDeliveryIntegration::toString() const { return model::textForm(*this); }
std::size_t EcotrackDeliveryIntegration::hash() const { return model::hashModel(*this); }

bool EcotrackDeliveryIntegration::parcelStockFieldEnabled() const
{
    const Json parcelStock = metadata["parcelStock"];
    return !(parcelStock.isBool() && !parcelStock->get<bool>());
}

}  // namespace selvo
