#include "selvo/stores/embadded_contact.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EmbaddedContact EmbaddedContact::fromJson(simdjson::dom::element element) { return model::readModel<EmbaddedContact>(element); }
Json EmbaddedContact::toJson() const { return Json(model::writeModel(*this)); }
std::string EmbaddedContact::toString() const { return model::textForm(*this); }
std::size_t EmbaddedContact::hash() const { return model::hashModel(*this); }

}  // namespace selvo
