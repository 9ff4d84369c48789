#include "selvo/orders/order_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json OrderUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string OrderUpdate::toString() const { return model::textForm(*this); }
std::size_t OrderUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
