#include "selvo/reference/currency.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Currency Currency::fromJson(simdjson::dom::element element) { return model::readModel<Currency>(element); }
Json Currency::toJson() const { return Json(model::writeModel(*this)); }
std::string Currency::toString() const { return model::textForm(*this); }
std::size_t Currency::hash() const { return model::hashModel(*this); }

Json CurrencyCreate::toJson() const { return Json(model::writeModel(*this)); }
Json CurrencyUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
