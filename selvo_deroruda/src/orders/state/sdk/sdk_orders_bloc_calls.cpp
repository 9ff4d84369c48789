// The orders holder's requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/orders/state/orders_bloc_calls.h"

#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"

namespace selvo::ui {

OrdersBlocCallsRef sdkOrdersBlocCalls()
{
    auto calls = std::make_shared<OrdersBlocCalls>();
    calls->listOrders = [](int page, std::optional<int> perPage, Json extra, selvo::OrderListFilters filters) {
        return sv.orders.list(page, perPage, std::move(extra), std::move(filters));
    };
    calls->updateOrder = [](OrderUpdate update, QString orderId) {
        return sv.orders.update(std::move(update), std::move(orderId));
    };
    calls->onHubBack = [](QObject* owner, const QString& channel, std::function<void()> callback) {
        return onRealtimeHubBack(owner, std::move(callback), channel);
    };
    return calls;
}

}  // namespace selvo::ui
