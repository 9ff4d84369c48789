#pragma once

#include "selvo/core/errors.h"
#include "selvo/core/model/model.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_update.h"
#include "selvo/orders/orders_dispatch_strategy.h"

#include <string>
#include <unordered_set>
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

    // A page of orders without those that cannot be read: each is logged (once per
    // process, by id) and left out, so one bad record does not hide the others.
    // A single order's read (find) stays strict.
    [[nodiscard]] ListResponse<Order> listFromBytes(const QByteArray& body) const override;

private:
    void logSkipped(simdjson::dom::element item, const JsonReadError& error) const;

    mutable std::unordered_set<std::string> m_skippedLogged;
    QCoro::Task<QByteArray> postMapping422(QString path, Json body);
};

}  // namespace selvo
