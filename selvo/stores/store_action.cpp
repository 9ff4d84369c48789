#include "selvo/stores/store_action.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreAction StoreAction::fromJson(simdjson::dom::element element) { return model::readModel<StoreAction>(element); }
Json StoreAction::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreAction::toString() const { return model::textForm(*this); }
std::size_t StoreAction::hash() const { return model::hashModel(*this); }

}  // namespace selvo
