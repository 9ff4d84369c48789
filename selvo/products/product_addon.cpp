#include "selvo/products/product_addon.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProductAddon ProductAddon::fromJson(simdjson::dom::element element) { return model::readModel<ProductAddon>(element); }
Json ProductAddon::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductAddon::toString() const { return model::textForm(*this); }
std::size_t ProductAddon::hash() const { return model::hashModel(*this); }

}  // namespace selvo
