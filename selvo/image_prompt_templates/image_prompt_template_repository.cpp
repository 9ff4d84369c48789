#include "selvo/image_prompt_templates/image_prompt_template_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::ImagePromptTemplate, selvo::ImagePromptTemplateCreate,
    selvo::ImagePromptTemplateUpdate>;

namespace selvo {

ImagePromptTemplateRepository::ImagePromptTemplateRepository(HttpClient& client)
    : ResourceRepository(client, QStringLiteral("image_prompt_templates"))
{
}

}  // namespace selvo
