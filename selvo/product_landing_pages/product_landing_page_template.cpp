#include "selvo/product_landing_pages/product_landing_page_template.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProductLandingPageTemplate ProductLandingPageTemplate::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProductLandingPageTemplate>(element);
}
Json ProductLandingPageTemplate::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductLandingPageTemplate::toString() const { return model::textForm(*this); }
std::size_t ProductLandingPageTemplate::hash() const { return model::hashModel(*this); }

std::optional<ProductLandingPageTemplate> ProductLandingPageTemplate::embeddedFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

}  // namespace selvo
