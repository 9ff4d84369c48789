#include "selvo/users/user.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

User User::fromJson(simdjson::dom::element element) { return model::readModel<User>(element); }
Json User::toJson() const { return Json(model::writeModel(*this)); }
std::string User::toString() const { return model::textForm(*this); }
std::size_t User::hash() const { return model::hashModel(*this); }

}  // namespace selvo
