#include "selvo/product_landing_pages/product_landing_page_template_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductLandingPageTemplateUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPageTemplateUpdate::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPageTemplateUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
