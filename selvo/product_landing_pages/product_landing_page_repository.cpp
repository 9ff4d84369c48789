#include "selvo/product_landing_pages/product_landing_page_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::ProductLandingPage, selvo::ProductLandingPageCreate,
    selvo::ProductLandingPageUpdate>;

namespace selvo {

ProductLandingPageRepository::ProductLandingPageRepository(HttpClient& client)
    : ResourceRepository(client, QStringLiteral("product_landing_pages"))
{
}

}  // namespace selvo
