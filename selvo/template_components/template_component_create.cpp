#include "selvo/template_components/template_component_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json TemplateComponentCreate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
