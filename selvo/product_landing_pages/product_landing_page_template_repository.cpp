#include "selvo/product_landing_pages/product_landing_page_template_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::ProductLandingPageTemplate, selvo::ProductLandingPageTemplateCreate,
    selvo::ProductLandingPageTemplateUpdate>;

namespace selvo {

ProductLandingPageTemplateRepository::ProductLandingPageTemplateRepository(HttpClient& client)
    : ResourceRepository(client, QStringLiteral("product_landing_page_templates"))
{
}

}  // namespace selvo
