#include "selvo/auth/auth_response.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AuthResponse AuthResponse::fromJson(simdjson::dom::element element) { return model::readModel<AuthResponse>(element); }
std::string AuthResponse::toString() const { return model::textForm(*this); }

}  // namespace selvo
