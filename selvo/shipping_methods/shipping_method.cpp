#include "selvo/shipping_methods/shipping_method.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ShippingMethod ShippingMethod::fromJson(simdjson::dom::element element)
{
    return model::readModel<ShippingMethod>(element);
}
Json ShippingMethod::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingMethod::toString() const { return model::textForm(*this); }
std::size_t ShippingMethod::hash() const { return model::hashModel(*this); }

}  // namespace selvo
