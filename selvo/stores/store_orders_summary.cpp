#include "selvo/stores/store_orders_summary.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreOrdersSummary StoreOrdersSummary::fromJson(simdjson::dom::element element) { return model::readModel<StoreOrdersSummary>(element); }
Json StoreOrdersSummary::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreOrdersSummary::toString() const { return model::textForm(*this); }
std::size_t StoreOrdersSummary::hash() const { return model::hashModel(*this); }

}  // namespace selvo
