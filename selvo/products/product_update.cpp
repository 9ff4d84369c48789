#include "selvo/products/product_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductUpdate::toString() const { return model::textForm(*this); }
std::size_t ProductUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
