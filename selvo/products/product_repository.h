#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/orders/lite_orders_report.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_report.h"
#include "selvo/products/product_update.h"

namespace selvo {

// The products of the stores (resource products).
class ProductRepository final : public ResourceRepository<Product, ProductCreate, ProductUpdate> {
public:
    explicit ProductRepository(HttpClient& client);

    // The generic list; a given store id is sent as store_id over `params`.
    QCoro::Task<ListResponse<Product>> list(std::optional<int> page = {}, std::optional<int> limit = {},
                                            Json params = {}, std::optional<QString> storeId = {});
    QCoro::Task<ProductReport> report(QString productId, QString storeId);
    QCoro::Task<LiteOrdersReport> liteOrdersReport(QString productId, QString storeId);
};

}  // namespace selvo
