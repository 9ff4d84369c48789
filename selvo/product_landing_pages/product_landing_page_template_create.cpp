#include "selvo/product_landing_pages/product_landing_page_template_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ProductLandingPageTemplateCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPageTemplateCreate::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPageTemplateCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
