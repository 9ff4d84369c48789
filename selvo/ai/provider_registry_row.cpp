#include "selvo/ai/provider_registry_row.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProviderRegistryRow ProviderRegistryRow::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProviderRegistryRow>(element);
}
Json ProviderRegistryRow::toJson() const { return Json(model::writeModel(*this)); }
std::string ProviderRegistryRow::toString() const { return model::textForm(*this); }
std::size_t ProviderRegistryRow::hash() const { return model::hashModel(*this); }

}  // namespace selvo
