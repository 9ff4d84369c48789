#include "selvo/integrations/custom_fields_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomFieldsIntegration CustomFieldsIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<CustomFieldsIntegration>(element);
}
Json CustomFieldsIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomFieldsIntegration::toString() const { return model::textForm(*this); }
std::size_t CustomFieldsIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
