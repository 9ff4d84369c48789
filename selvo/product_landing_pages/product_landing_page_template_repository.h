#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/product_landing_pages/product_landing_page_template.h"
#include "selvo/product_landing_pages/product_landing_page_template_create.h"
#include "selvo/product_landing_pages/product_landing_page_template_update.h"

namespace selvo {

// Ready-made landing-page designs (resource product_landing_page_templates).
class ProductLandingPageTemplateRepository final
    : public ResourceRepository<ProductLandingPageTemplate, ProductLandingPageTemplateCreate,
          ProductLandingPageTemplateUpdate> {
public:
    explicit ProductLandingPageTemplateRepository(HttpClient& client);
};

}  // namespace selvo
