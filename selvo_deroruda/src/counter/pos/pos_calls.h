#pragma once

// The server requests of the point of sale, handed in by the route;
// `sdkPosCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_create.h"
#include "selvo/products/product.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui::pos {

// Each request returns its task; the function object is not needed once it
// has returned.
struct PosCalls final {
    // The first page of the store's products, `limit` of them (none: the server's page).
    std::function<QCoro::Task<ListResponse<Product>>(std::optional<int> limit, Json params, QString storeId)>
        listProducts;
    std::function<QCoro::Task<Product>(QString productId)> findProduct;
    std::function<QCoro::Task<Order>(OrderCreate body)> createOrder;
    // The order of that id; none when the server holds none.
    std::function<QCoro::Task<std::optional<Order>>(QString orderId)> findOrder;
};

using PosCallsRef = std::shared_ptr<const PosCalls>;

[[nodiscard]] PosCallsRef sdkPosCalls();

}  // namespace selvo::ui::pos
