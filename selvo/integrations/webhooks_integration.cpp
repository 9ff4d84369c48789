#include "selvo/integrations/webhooks_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

WebhookConfig WebhookConfig::fromJson(simdjson::dom::element element)
{
    return model::readModel<WebhookConfig>(element);
}
Json WebhookConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string WebhookConfig::toString() const { return model::textForm(*this); }
std::size_t WebhookConfig::hash() const { return model::hashModel(*this); }

WebhooksIntegration WebhooksIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<WebhooksIntegration>(element);
}
Json WebhooksIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string WebhooksIntegration::toString() const { return model::textForm(*this); }
std::size_t WebhooksIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
