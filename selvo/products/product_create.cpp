#include "selvo/products/product_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductCreate::toString() const { return model::textForm(*this); }
std::size_t ProductCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
