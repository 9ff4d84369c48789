#include "selvo/stores/store_decoration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreDecoration StoreDecoration::fromJson(simdjson::dom::element element) { return model::readModel<StoreDecoration>(element); }
Json StoreDecoration::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreDecoration::toString() const { return model::textForm(*this); }
std::size_t StoreDecoration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
