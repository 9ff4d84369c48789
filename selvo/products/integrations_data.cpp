#include "selvo/products/integrations_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

IntegrationsData IntegrationsData::fromJson(simdjson::dom::element element)
{
    return model::readModel<IntegrationsData>(element);
}
Json IntegrationsData::toJson() const { return Json(model::writeModel(*this)); }
std::string IntegrationsData::toString() const { return model::textForm(*this); }
std::size_t IntegrationsData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
