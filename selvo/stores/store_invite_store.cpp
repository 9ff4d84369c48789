#include "selvo/stores/store_invite_store.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreInviteStore StoreInviteStore::fromJson(simdjson::dom::element element) { return model::readModel<StoreInviteStore>(element); }
Json StoreInviteStore::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreInviteStore::toString() const { return model::textForm(*this); }
std::size_t StoreInviteStore::hash() const { return model::hashModel(*this); }

}  // namespace selvo
