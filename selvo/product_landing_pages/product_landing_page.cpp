#include "selvo/product_landing_pages/product_landing_page.h"

#include "selvo/core/model/model_impl.h"
#include "selvo/orders/order.h"

namespace selvo {

ProductLandingPage ProductLandingPage::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProductLandingPage>(element);
}
Json ProductLandingPage::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPage::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPage::hash() const { return model::hashModel(*this); }

std::optional<Product> ProductLandingPage::productFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return std::nullopt;
    return Product::fromJson(value);
}

Json ProductLandingPage::storeFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return Order::storeFromJson(value);  // the same normalisation as an order's store
}

}  // namespace selvo
