#include "selvo/delivery/procolis/procolis_service.h"

#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

std::optional<std::string> procolisHeldBy(const Order& order)
{
    const auto data = procolisData(order);
    if (!data)
        return std::nullopt;
    return procolisTracking((*data)["payload"]);
}

}  // namespace

std::optional<std::string> procolisTracking(const Json& answer)
{
    const Json colis = answer["Colis"];
    if (!colis.isArray() || colis.size() == 0 || !colis.at(0).isObject())
        return std::nullopt;
    return textMember(colis.at(0), "Tracking").value_or("");
}

QCoro::Task<std::optional<std::string>> ProcolisDeliveryService::send(Order order, bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "procolis", std::move(order), confirmUnknown, procolisHeldBy);
    steps.alreadySent = [](const Order& o, const std::string& tracking) {
        return DeliveryAlreadySent("Procolis", o.id, tracking);
    };
    // The platform makes the parcel from the order as it stands.
    steps.fromCopy = false;
    steps.post = postBuilt(
        client(),
        [this](const Order& fresh) {
            return CourierPost{courierPath(fresh.storeId, "procolis", "send"),
                               Json::object({{"key", integration().key},
                                             {"token", integration().token},
                                             {"orderId", fresh.id}})};
        },
        [](Json answer) { return answer.isObject() ? answer : Json(); });
    steps.parcelIdOf = procolisTracking;
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return filled(procolisTracking(done.answer));
}

}  // namespace selvo
