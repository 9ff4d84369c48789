// The point of sale's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/counter/pos/pos_calls.h"

#include "selvo/core/http_types.h"
#include "selvo/orders/order_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui::pos {

namespace {

QCoro::Task<std::optional<Order>> findOrder(QString orderId)
{
    try {
        auto finding = sv.orders.find(std::move(orderId));
        Order order = co_await std::move(finding);
        co_return order;
    } catch (const HttpException& error) {
        if (error.statusCode() != 404)
            throw;
    }
    co_return std::nullopt;
}

}  // namespace

PosCallsRef sdkPosCalls()
{
    auto calls = std::make_shared<PosCalls>();
    calls->listProducts = [](std::optional<int> limit, Json params, QString storeId) {
        return sv.products.list(std::nullopt, limit, std::move(params), std::move(storeId));
    };
    calls->findProduct = [](QString productId) { return sv.products.find(std::move(productId)); };
    calls->createOrder = [](OrderCreate body) { return sv.orders.create(std::move(body)); };
    calls->findOrder = findOrder;
    return calls;
}

}  // namespace selvo::ui::pos
