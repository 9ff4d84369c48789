#include "selvo/stores/embadded_address.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EmbaddedAddress EmbaddedAddress::fromJson(simdjson::dom::element element) { return model::readModel<EmbaddedAddress>(element); }
Json EmbaddedAddress::toJson() const { return Json(model::writeModel(*this)); }
std::string EmbaddedAddress::toString() const { return model::textForm(*this); }
std::size_t EmbaddedAddress::hash() const { return model::hashModel(*this); }

}  // namespace selvo
