#include "selvo/stores/store_currency_config.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreCurrencyConfig StoreCurrencyConfig::fromJson(simdjson::dom::element element) { return model::readModel<StoreCurrencyConfig>(element); }
Json StoreCurrencyConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreCurrencyConfig::toString() const { return model::textForm(*this); }
std::size_t StoreCurrencyConfig::hash() const { return model::hashModel(*this); }

}  // namespace selvo
