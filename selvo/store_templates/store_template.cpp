#include "selvo/store_templates/store_template.h"

#include "selvo/core/model/model_impl.h"

#include <functional>

namespace selvo {

StoreTemplate StoreTemplate::fromJson(simdjson::dom::element element) { return model::readModel<StoreTemplate>(element); }

Json StoreTemplate::toJson() const { return Json(model::writeModel(*this)); }

std::string StoreTemplate::toString() const { return listing::identityText(typeName, id); }

std::size_t StoreTemplate::hash() const { return std::hash<const void*>{}(this); }

}  // namespace selvo
