#include "selvo/product_landing_pages/product_landing_page_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductLandingPageCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPageCreate::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPageCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
