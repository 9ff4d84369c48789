#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/image_prompt_templates/image_prompt_template.h"
#include "selvo/image_prompt_templates/image_prompt_template_create.h"
#include "selvo/image_prompt_templates/image_prompt_template_update.h"

namespace selvo {

// Image prompt templates of the AI picture tools (resource image_prompt_templates).
class ImagePromptTemplateRepository final
    : public ResourceRepository<ImagePromptTemplate, ImagePromptTemplateCreate, ImagePromptTemplateUpdate> {
public:
    explicit ImagePromptTemplateRepository(HttpClient& client);
};

}  // namespace selvo
