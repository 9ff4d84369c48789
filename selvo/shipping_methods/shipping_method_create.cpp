#include "selvo/shipping_methods/shipping_method_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ShippingMethodCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingMethodCreate::toString() const { return model::textForm(*this); }
std::size_t ShippingMethodCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
