#include "selvo/template_components/template_component_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json TemplateComponentUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
