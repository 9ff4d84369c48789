#include "selvo/orders/order_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json OrderCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string OrderCreate::toString() const { return model::textForm(*this); }
std::size_t OrderCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
