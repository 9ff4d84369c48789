#include "selvo/stores/store_banner.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreBanner StoreBanner::fromJson(simdjson::dom::element element) { return model::readModel<StoreBanner>(element); }
Json StoreBanner::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreBanner::toString() const { return model::textForm(*this); }
std::size_t StoreBanner::hash() const { return model::hashModel(*this); }

}  // namespace selvo
