#include "selvo/template_components/template_component.h"

#include "selvo/core/model/model_impl.h"

#include <functional>

namespace selvo {

TemplateComponent TemplateComponent::fromJson(simdjson::dom::element element)
{
    return model::readModel<TemplateComponent>(element);
}

Json TemplateComponent::toJson() const { return Json(model::writeModel(*this)); }

std::string TemplateComponent::toString() const { return listing::identityText(typeName, id); }

std::size_t TemplateComponent::hash() const { return std::hash<const void*>{}(this); }

}  // namespace selvo
