#pragma once

#include "selvo/core/model/model.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_update.h"
#include "selvo/orders/orders_dispatch_strategy.h"

#include <vector>

namespace selvo {

// The named filters of the orders list; absent ones are not sent.
struct OrderListFilters final {
    std::optional<QString> storeId;
    std::optional<QString> q;
    std::vector<OrderStatus> status;
    std::vector<QString> tags;
    std::optional<QString> confirmer;
    std::vector<QString> products;
    std::optional<DateTime> createdAfter;
    std::optional<DateTime> createdBefore;
    std::optional<QString> shippingState;
    std::optional<QString> shippingCity;
    std::optional<QString> deliveryService;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<PaymentStatus> paymentStatus;
    std::optional<QString> source;
};

// A server-side price calculation of an order.
struct OrderPricing final {
    Number subtotal;
    std::optional<Number> shippingPrice;
    Number calculatedTotal;

    bool operator==(const OrderPricing&) const = default;
};

class OrderRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<Order, OrderCreate, OrderUpdate>>>>>> {
public:
    explicit OrderRepository(HttpClient& client);

    // GET /orders with page, limit, the filters (store_id always) and then `params`.
    QCoro::Task<ListResponse<Order>> list(int page, std::optional<int> limit = {}, Json params = {},
                                          OrderListFilters filters = {});
    // The filter map of a list call, in the order it is sent.
    [[nodiscard]] static Json listFilterParams(const OrderListFilters& filters);

    QCoro::Task<OrderPricing> calculate(std::vector<OrderItem> items, QString shippingAddress,
                                        std::optional<QString> shippingCountry, QString shippingState,
                                        ShippingType shippingType, QString storeId);
    QCoro::Task<Order> assign(QString memberId, QString orderId, QString storeId);
    QCoro::Task<Json> assignMany(QString memberId, std::vector<QString> orderIds, QString storeId);
    // Hands orders to the store's dispatcher with the given strategy.
    QCoro::Task<Json> dispatch(std::vector<QString> orderIds, QString storeId, OrdersDispatchStrategy strategy);

private:
    QCoro::Task<QByteArray> postMapping422(QString path, Json body);
};

}  // namespace selvo
