#include "selvo/reference/city.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

City City::fromJson(simdjson::dom::element element) { return model::readModel<City>(element); }
Json City::toJson() const { return Json(model::writeModel(*this)); }
std::string City::toString() const { return model::textForm(*this); }
std::size_t City::hash() const { return model::hashModel(*this); }

Json CityCreate::toJson() const { return Json(model::writeModel(*this)); }
Json CityUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
