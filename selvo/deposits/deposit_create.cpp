#include "selvo/deposits/deposit_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json DepositCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string DepositCreate::toString() const { return model::textForm(*this); }
std::size_t DepositCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
