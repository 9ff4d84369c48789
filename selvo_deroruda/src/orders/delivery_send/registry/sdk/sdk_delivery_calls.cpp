// The couriers' calls through the SDK: the one place of the folder that reaches
// the SDK root.
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include "selvo/orders/order_repository.h"
#include "selvo/reference/city_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui {

DeliveryCallsRef sdkDeliveryCalls()
{
    return std::make_shared<const DeliveryCalls>(DeliveryCalls{
        .client = sv.client,
        .listCities = [](Json query) { return sv.cities.list(std::nullopt, std::nullopt, std::move(query)); },
        .listStates = [](Json query) { return sv.states.list(std::nullopt, std::nullopt, std::move(query)); },
        .findOrder = [](QString orderId) { return sv.orders.find(std::move(orderId)); },
        .updateOrder = [](OrderUpdate update,
                          QString orderId) { return sv.orders.update(std::move(update), std::move(orderId)); },
        .signedInUserId = []() -> std::optional<std::string> {
            const auto& auth = sv.users->auth();
            if (!auth)
                return std::nullopt;
            return auth->user.id;
        }});
}

}  // namespace selvo::ui
