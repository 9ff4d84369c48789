#include "selvo/shipping_prices/shipping_price.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ShippingPrice ShippingPrice::fromJson(simdjson::dom::element element)
{
    return model::readModel<ShippingPrice>(element);
}
Json ShippingPrice::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingPrice::toString() const { return model::textForm(*this); }
std::size_t ShippingPrice::hash() const { return model::hashModel(*this); }

Json ShippingPriceCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingPriceCreate::toString() const { return model::textForm(*this); }
std::size_t ShippingPriceCreate::hash() const { return model::hashModel(*this); }

Json ShippingPriceUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingPriceUpdate::toString() const { return model::textForm(*this); }
std::size_t ShippingPriceUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
