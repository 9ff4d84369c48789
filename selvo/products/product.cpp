#include "selvo/products/product.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Product Product::fromJson(simdjson::dom::element element) { return model::readModel<Product>(element); }
Json Product::toJson() const { return Json(model::writeModel(*this)); }
std::string Product::toString() const { return model::textForm(*this); }
std::size_t Product::hash() const { return model::hashModel(*this); }

}  // namespace selvo
