#pragma once

// The server requests of the order form and the order page, handed in by the
// host; `sdkOrderFormCalls` sends them through the SDK.

#include "selvo/core/list_response.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_repository.h"
#include "selvo/orders/order_update.h"
#include "selvo/products/product.h"
#include "selvo/reference/city.h"
#include "selvo/reference/country.h"
#include "selvo/reference/state.h"
#include "selvo/shipping_prices/shipping_price.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct OrderFormCalls final {
    std::function<QCoro::Task<ListResponse<Country>>()> listCountries;
    std::function<QCoro::Task<ListResponse<State>>(QString countryCode)> listStates;
    std::function<QCoro::Task<ListResponse<City>>(QString countryCode, QString stateCode)> listCities;
    std::function<QCoro::Task<ShippingPrice>(QString id)> findShippingPrice;
    // The store's tables among `ids`.
    std::function<QCoro::Task<ListResponse<ShippingPrice>>(QString storeId, std::vector<QString> ids)>
        listShippingPrices;
    std::function<QCoro::Task<Product>(QString productId)> findProduct;
    std::function<QCoro::Task<OrderPricing>(std::vector<OrderItem> items, QString shippingAddress,
                                            std::optional<QString> shippingCountry, QString shippingState,
                                            ShippingType shippingType, QString storeId)>
        calculateOrder;
    std::function<QCoro::Task<Order>(OrderCreate body)> createOrder;
    std::function<QCoro::Task<Order>(QString orderId)> findOrder;
    std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)> updateOrder;
};

using OrderFormCallsRef = std::shared_ptr<const OrderFormCalls>;

[[nodiscard]] OrderFormCallsRef sdkOrderFormCalls();

}  // namespace selvo::ui
