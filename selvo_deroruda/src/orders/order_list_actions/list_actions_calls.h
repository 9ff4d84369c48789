#pragma once

// The server requests of the list's actions, handed in by the screen's host;
// `sdkListActionsCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/integrations/pixel_events.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_update.h"
#include "selvo/orders/orders_dispatch_strategy.h"
#include "selvo_deroruda/src/orders/order_actions/block_customer_panel.h"
#include "selvo_deroruda/src/orders/order_actions/pixel_event_dialogs.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct ListActionsCalls final {
    std::function<QCoro::Task<>(QString orderId)> removeOrder;
    std::function<QCoro::Task<Order>(QString orderId)> findOrder;
    std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)> updateOrder;
    std::function<QCoro::Task<Order>(QString memberId, QString orderId, QString storeId)> assignOrder;
    std::function<QCoro::Task<Json>(QString memberId, std::vector<QString> orderIds, QString storeId)> assignOrders;
    std::function<QCoro::Task<Json>(std::vector<QString> orderIds, QString storeId, OrdersDispatchStrategy strategy)>
        dispatchOrders;
    // The answer of POST /orders/<id>/payment/checkout.
    std::function<QCoro::Task<Json>(QString orderId)> paymentCheckout;
    std::function<QCoro::Task<Json>(MetaPixelEvent event, std::vector<QString> orderIds, QString storeId)>
        sendMetaPixelEvents;
    std::function<QCoro::Task<Json>(TiktokPixelEvent event, std::vector<QString> orderIds, QString storeId)>
        sendTiktokPixelEvents;
    // A row's single-order event and customer block.
    SendMetaPixelEvent sendMetaPixelEvent;
    SendTiktokPixelEvent sendTiktokPixelEvent;
    BlockCustomerCall blockCustomer;
};

using ListActionsCallsRef = std::shared_ptr<const ListActionsCalls>;

[[nodiscard]] ListActionsCallsRef sdkListActionsCalls();

}  // namespace selvo::ui
