#include "selvo/image_prompt_templates/image_prompt_template_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json ImagePromptTemplateCreate::toJson() const { return Json(model::writeModel(*this)); }
std::string ImagePromptTemplateCreate::toString() const { return model::textForm(*this); }
std::size_t ImagePromptTemplateCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
