#include "selvo/stores/store_country_config.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreCountryConfig StoreCountryConfig::fromJson(simdjson::dom::element element) { return model::readModel<StoreCountryConfig>(element); }
Json StoreCountryConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreCountryConfig::toString() const { return model::textForm(*this); }
std::size_t StoreCountryConfig::hash() const { return model::hashModel(*this); }

}  // namespace selvo
