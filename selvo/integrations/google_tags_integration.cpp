#include "selvo/integrations/google_tags_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

GoogleTagsIntegration GoogleTagsIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<GoogleTagsIntegration>(element);
}
Json GoogleTagsIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string GoogleTagsIntegration::toString() const { return model::textForm(*this); }
std::size_t GoogleTagsIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
