#include "selvo/users/user_update_me.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json UserUpdateMe::toJson() const { return Json(model::writeModel(*this)); }
std::string UserUpdateMe::toString() const { return model::textForm(*this); }
std::size_t UserUpdateMe::hash() const { return model::hashModel(*this); }

}  // namespace selvo
