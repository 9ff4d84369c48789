#pragma once

// The server requests of the product editor and its shipping card, handed in
// by its route; `sdkProductEditorCalls` sends them through the SDK.

#include "selvo/categories/category.h"
#include "selvo/core/list_response.h"
#include "selvo/products/product.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_update.h"
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct ProductEditorCalls final {
    std::function<QCoro::Task<Product>(QString id)> findProduct;
    std::function<QCoro::Task<Product>(ProductCreate body)> createProduct;
    std::function<QCoro::Task<Product>(ProductUpdate update, QString id)> updateProduct;
    std::function<QCoro::Task<ListResponse<Category>>(QString storeId)> listCategories;
    std::function<QCoro::Task<Category>(CategoryCreate body)> createCategory;
    // The shipping card's methods and prices: their lists, dialogs and
    // deletes, and the deletes that clear the product's choice.
    ShippingCallsRef shippingMethods;
    ShippingPricesCallsRef shippingPrices;
};

using ProductEditorCallsRef = std::shared_ptr<const ProductEditorCalls>;

[[nodiscard]] ProductEditorCallsRef sdkProductEditorCalls();

}  // namespace selvo::ui
