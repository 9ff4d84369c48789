#include "selvo/product_landing_pages/product_landing_page_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductLandingPageUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPageUpdate::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPageUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
