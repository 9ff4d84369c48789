#include "selvo/shipping_methods/shipping_method_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ShippingMethodUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingMethodUpdate::toString() const { return model::textForm(*this); }
std::size_t ShippingMethodUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
