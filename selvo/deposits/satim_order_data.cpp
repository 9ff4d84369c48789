#include "selvo/deposits/satim_order_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

SatimOrderData SatimOrderData::fromJson(simdjson::dom::element element) { return model::readModel<SatimOrderData>(element); }
Json SatimOrderData::toJson() const { return Json(model::writeModel(*this)); }
std::string SatimOrderData::toString() const { return model::textForm(*this); }
std::size_t SatimOrderData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
