#include "selvo/stores/store_member.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreMember StoreMember::fromJson(simdjson::dom::element element) { return model::readModel<StoreMember>(element); }
Json StoreMember::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreMember::toString() const { return model::textForm(*this); }
std::size_t StoreMember::hash() const { return model::hashModel(*this); }

}  // namespace selvo
