#include "selvo/integrations/dispatcher_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

DispatcherIntegration DispatcherIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<DispatcherIntegration>(element);
}
Json DispatcherIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string DispatcherIntegration::toString() const { return model::textForm(*this); }
std::size_t DispatcherIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
