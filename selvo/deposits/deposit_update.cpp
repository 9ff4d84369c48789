#include "selvo/deposits/deposit_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json DepositUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string DepositUpdate::toString() const { return model::textForm(*this); }
std::size_t DepositUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
