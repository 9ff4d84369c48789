#include "selvo/stores/embadded_location.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EmbaddedLocation EmbaddedLocation::fromJson(simdjson::dom::element element) { return model::readModel<EmbaddedLocation>(element); }
Json EmbaddedLocation::toJson() const { return Json(model::writeModel(*this)); }
std::string EmbaddedLocation::toString() const { return model::textForm(*this); }
std::size_t EmbaddedLocation::hash() const { return model::hashModel(*this); }

}  // namespace selvo
