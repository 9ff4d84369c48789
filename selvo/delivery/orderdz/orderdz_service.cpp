#include "selvo/delivery/orderdz/orderdz_service.h"

#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"

#include <nlohmann/json.hpp>

namespace selvo {

bool orderdzSent(const Order& order)
{
    return sentMark(order, "orderdz").has_value();
}

QCoro::Task<> sendOrderdzOrder(Order order, std::string storeId)
{
    SingleHandover steps;
    steps.courier = "orderdz";
    steps.order = std::move(order);
    // A confirmation the platform makes from the order as it stands.
    steps.parcel = false;
    steps.fromCopy = false;
    steps.heldBy = [](const Order& o) -> std::optional<std::string> {
        return orderdzSent(o) ? std::optional<std::string>("sent") : std::nullopt;
    };
    steps.alreadySent = [](const Order& o, const std::string&) { return DeliveryAlreadySent("OrderDZ", o.id); };
    steps.post = [storeId](const Order& fresh) -> QCoro::Task<Json> {
        const Json body = Json::object({{"storeId", storeId}, {"orderId", fresh.id}});
        const QString path = delivery_detail::courierPath(storeId, "orderdz", "send");
        co_await delivery_detail::postCourierJson(sv.client, path, body, deliveryTimeouts().single);
        co_return Json::object();
    };
    // Any accepted answer is the hand-over; the server marks the order itself.
    steps.parcelIdOf = [](const Json&) { return std::optional<std::string>(""); };
    steps.record = [](const Order&, const Json&) -> QCoro::Task<> { co_return; };
    co_await handoverGuard().handOver(std::move(steps));
}

}  // namespace selvo
