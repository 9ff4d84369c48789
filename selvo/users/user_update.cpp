#include "selvo/users/user_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json UserUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string UserUpdate::toString() const { return model::textForm(*this); }
std::size_t UserUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
