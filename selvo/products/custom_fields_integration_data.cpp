#include "selvo/products/custom_fields_integration_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomFieldsIntegrationData CustomFieldsIntegrationData::fromJson(simdjson::dom::element element)
{
    return model::readModel<CustomFieldsIntegrationData>(element);
}
Json CustomFieldsIntegrationData::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomFieldsIntegrationData::toString() const { return model::textForm(*this); }
std::size_t CustomFieldsIntegrationData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
