#include "selvo/auth/auth_token.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AuthToken AuthToken::fromJson(simdjson::dom::element element) { return model::readModel<AuthToken>(element); }
Json AuthToken::toJson() const { return Json(model::writeModel(*this)); }
std::string AuthToken::toString() const { return model::textForm(*this); }
std::size_t AuthToken::hash() const { return model::hashModel(*this); }

}  // namespace selvo
