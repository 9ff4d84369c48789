#include "selvo/stores/store_invite.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreInvite StoreInvite::fromJson(simdjson::dom::element element) { return model::readModel<StoreInvite>(element); }
Json StoreInvite::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreInvite::toString() const { return model::textForm(*this); }
std::size_t StoreInvite::hash() const { return model::hashModel(*this); }

}  // namespace selvo
