#pragma once

#include "selvo/products/product.h"
#include "selvo_deroruda/src/catalogue/products/products_calls.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace selvo::ui {

// What the bulk actions read from and change on the products screen.
struct ProductBulkHost final {
    QPointer<QWidget> context;                         // gone: the outcome is told over its window
    ProductsCallsRef calls;                            // the updates and deletes
    std::function<std::vector<Product>()> selection;   // in selection order
    std::function<void(const std::string& id)> removeProduct;  // out of the rows and the selection
    std::function<void()> clearSelection;
};

// One PUT {storeId, status} per selected product, one after another; the first
// failure stops the loop and keeps the selection.
QCoro::Task<> bulkUpdateProductStatus(ProductBulkHost host, ProductStatus status);

// After a confirmation, one DELETE per selected product, one after another.
// Each product leaves the rows and the selection as soon as it is gone (a 404
// counts as gone), so acting again after a failure goes on with the rest.
QCoro::Task<> bulkDeleteProducts(ProductBulkHost host);

}  // namespace selvo::ui
