#pragma once

// The server requests of the products list, its row menu, bulk actions and
// copy dialog, handed in by its route; `sdkProductsCalls` sends them through
// the SDK.

#include "selvo/categories/category.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/core/stream.h"
#include "selvo/orders/lite_orders_report.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_update.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned. The follow calls listen until the subscription ends.
struct ProductsCalls final {
    // One page of the store's products with the filters and includes in `query`.
    std::function<QCoro::Task<ListResponse<Product>>(std::optional<int> page, int limit, Json query, QString storeId)>
        listProducts;
    std::function<QCoro::Task<ListResponse<Category>>(QString storeId)> listCategories;
    std::function<QCoro::Task<LiteOrdersReport>(QString productId, QString storeId)> ordersReport;
    std::function<QCoro::Task<Product>(QString id)> findProduct;
    std::function<QCoro::Task<Product>(ProductUpdate update, QString id)> updateProduct;
    std::function<QCoro::Task<>(QString id)> removeProduct;
    std::function<QCoro::Task<Product>(ProductCreate body)> createProduct;
    // The copy dialog's stores: those of the signed-in user (none when no one is).
    std::function<std::optional<std::string>()> signedInUserId;
    std::function<QCoro::Task<ListResponse<Store>>(QString userId)> listStores;
    // Products created and found (a save's answer too) anywhere.
    std::function<StreamSubscription(std::function<void(const Product&)>)> followCreated;
    std::function<StreamSubscription(std::function<void(const Product&)>)> followFound;
};

using ProductsCallsRef = std::shared_ptr<const ProductsCalls>;

[[nodiscard]] ProductsCallsRef sdkProductsCalls();

}  // namespace selvo::ui
