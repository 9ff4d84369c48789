#pragma once

// The server requests of the orders holder, handed in by the page's route;
// `sdkOrdersBlocCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_repository.h"
#include "selvo/orders/order_update.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace selvo::ui {

// One page of a store's orders; no page size: the server's.
using ListOrdersPage = std::function<QCoro::Task<ListResponse<Order>>(
    int page, std::optional<int> perPage, Json extraParams, selvo::OrderListFilters filters)>;

struct OrdersBlocCalls final {
    ListOrdersPage listOrders;
    std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)> updateOrder;
    // Calls back on `owner`'s thread each time the realtime hub holds `channel`
    // again after a loss; an empty connection when there is no hub.
    std::function<QMetaObject::Connection(QObject* owner, const QString& channel, std::function<void()> callback)>
        onHubBack;
};

using OrdersBlocCallsRef = std::shared_ptr<const OrdersBlocCalls>;

[[nodiscard]] OrdersBlocCallsRef sdkOrdersBlocCalls();

}  // namespace selvo::ui
