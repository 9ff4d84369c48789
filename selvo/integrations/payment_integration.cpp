#include "selvo/integrations/payment_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

namespace integrations {

PaymentMethodConfig PaymentMethodConfig::fromJson(simdjson::dom::element element)
{
    return model::readModel<PaymentMethodConfig>(element);
}
Json PaymentMethodConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string PaymentMethodConfig::toString() const { return model::textForm(*this); }
std::size_t PaymentMethodConfig::hash() const { return model::hashModel(*this); }

}  // namespace integrations

PaymentIntegration PaymentIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<PaymentIntegration>(element);
}
Json PaymentIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string PaymentIntegration::toString() const { return model::textForm(*this); }
std::size_t PaymentIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
