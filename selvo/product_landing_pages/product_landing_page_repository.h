#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"

namespace selvo {

// The landing pages of the stores (resource product_landing_pages).
class ProductLandingPageRepository final
    : public ResourceRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate> {
public:
    explicit ProductLandingPageRepository(HttpClient& client);
};

}  // namespace selvo
