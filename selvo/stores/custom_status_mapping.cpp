#include "selvo/stores/custom_status_mapping.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomStatusMapping CustomStatusMapping::fromJson(simdjson::dom::element element) { return model::readModel<CustomStatusMapping>(element); }
Json CustomStatusMapping::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomStatusMapping::toString() const { return model::textForm(*this); }
std::size_t CustomStatusMapping::hash() const { return model::hashModel(*this); }

}  // namespace selvo
