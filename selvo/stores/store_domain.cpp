#include "selvo/stores/store_domain.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreDomain StoreDomain::fromJson(simdjson::dom::element element) { return model::readModel<StoreDomain>(element); }
Json StoreDomain::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreDomain::toString() const { return model::textForm(*this); }
std::size_t StoreDomain::hash() const { return model::hashModel(*this); }

}  // namespace selvo
