#include "selvo/integrations/google_analytics_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

GoogleAnalyticsIntegration GoogleAnalyticsIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<GoogleAnalyticsIntegration>(element);
}
Json GoogleAnalyticsIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string GoogleAnalyticsIntegration::toString() const { return model::textForm(*this); }
std::size_t GoogleAnalyticsIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
