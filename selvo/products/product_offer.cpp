#include "selvo/products/product_offer.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProductOffer ProductOffer::fromJson(simdjson::dom::element element) { return model::readModel<ProductOffer>(element); }
Json ProductOffer::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductOffer::toString() const { return model::textForm(*this); }
std::size_t ProductOffer::hash() const { return model::hashModel(*this); }

}  // namespace selvo
