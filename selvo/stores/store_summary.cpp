#include "selvo/stores/store_summary.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreSummary StoreSummary::fromJson(simdjson::dom::element element) { return model::readModel<StoreSummary>(element); }
Json StoreSummary::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreSummary::toString() const { return model::textForm(*this); }
std::size_t StoreSummary::hash() const { return model::hashModel(*this); }

}  // namespace selvo
