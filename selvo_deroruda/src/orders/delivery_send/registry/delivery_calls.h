#pragma once

// The server requests of the couriers' send screens and hand-over steps, handed
// in by whoever fills the courier registry; `sdkDeliveryCalls` sends them
// through the SDK.

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_update.h"
#include "selvo/reference/city.h"
#include "selvo/reference/state.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace selvo {
class HttpClient;
}

namespace selvo::ui {

struct DeliveryCalls final {
    // What the couriers' services send through; outlives every send.
    HttpClient& client;
    // GET /cities and GET /states with `query` as their parameters.
    std::function<QCoro::Task<ListResponse<City>>(Json query)> listCities;
    std::function<QCoro::Task<ListResponse<State>>(Json query)> listStates;
    // GET /orders/<id> (the order as it stands now) and PUT /orders/<id>.
    std::function<QCoro::Task<Order>(QString orderId)> findOrder;
    std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)> updateOrder;
    // The signed-in user's id; none when no one is signed in.
    std::function<std::optional<std::string>()> signedInUserId;
};

[[nodiscard]] DeliveryCallsRef sdkDeliveryCalls();

}  // namespace selvo::ui
