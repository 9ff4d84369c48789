#pragma once

// The server requests of the import tools, handed in by the route;
// `sdkImportCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace selvo::ui::import {

// Each request returns its task; the function object is not needed once it
// has returned. The fetches answer a shop's products as the server read them.
struct ImportCalls final {
    std::function<QCoro::Task<std::vector<Json>>(QString host)> fetchYoucanProducts;
    std::function<QCoro::Task<std::vector<Json>>(QString host)> fetchWoocommerceProducts;
    std::function<QCoro::Task<std::vector<Json>>(QString url)> fetchStoreinoProducts;
    std::function<QCoro::Task<std::vector<Json>>(QString subdomain)> fetchFoorwebProducts;
    std::function<QCoro::Task<Json>(QString productUrl)> fetchLightfunnelsProduct;
    std::function<QCoro::Task<Product>(ProductCreate payload)> createProduct;
};

using ImportCallsRef = std::shared_ptr<const ImportCalls>;

[[nodiscard]] ImportCallsRef sdkImportCalls();

}  // namespace selvo::ui::import
