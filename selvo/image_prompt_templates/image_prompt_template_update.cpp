#include "selvo/image_prompt_templates/image_prompt_template_update.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ImagePromptTemplateUpdate::toJson() const { return Json(model::writeModel(*this)); }
std::string ImagePromptTemplateUpdate::toString() const { return model::textForm(*this); }
std::size_t ImagePromptTemplateUpdate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
