#include "selvo/integrations/custom_field.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomField CustomField::fromJson(simdjson::dom::element element) { return model::readModel<CustomField>(element); }
Json CustomField::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomField::toString() const { return model::textForm(*this); }
std::size_t CustomField::hash() const { return model::hashModel(*this); }

}  // namespace selvo
