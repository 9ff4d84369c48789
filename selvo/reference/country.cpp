#include "selvo/reference/country.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Country Country::fromJson(simdjson::dom::element element) { return model::readModel<Country>(element); }
Json Country::toJson() const { return Json(model::writeModel(*this)); }
std::string Country::toString() const { return model::textForm(*this); }
std::size_t Country::hash() const { return model::hashModel(*this); }

Json CountryCreate::toJson() const { return Json(model::writeModel(*this)); }
Json CountryUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
