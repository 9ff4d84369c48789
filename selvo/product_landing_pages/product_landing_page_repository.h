#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/orders/lite_orders_report.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"

namespace selvo {

// The landing pages of the stores (resource product_landing_pages).
class ProductLandingPageRepository final
    : public ResourceRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate> {
public:
    explicit ProductLandingPageRepository(HttpClient& client);

    // The newest pages of a store's product, enough of them to hold one made a moment ago.
    QCoro::Task<ListResponse<ProductLandingPage>> newestOfProduct(QString storeId, QString productId);

    QCoro::Task<LiteOrdersReport> liteOrdersReport(QString landingPageId, QString storeId);
};

}  // namespace selvo
