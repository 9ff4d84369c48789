#include "selvo/delivery/mdm_express/mdm_express_service.h"

#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

DeliveryAlreadySent mdmAlreadySent(const Order& order, const std::string& tracking)
{
    return DeliveryAlreadySent("MDM Express", order.id, tracking);
}

}  // namespace

Json mdmExpressParcelPayload(const Order& order, const ParcelSendRequest& r)
{
    OrderedJson body = parcelBodyFrom(r.toJson(), {"customerId"}, {"productSku"});
    body["freeShipping"] = order.shippingPrice && order.shippingPrice->toDouble() == 0;
    if (order.shippingPrice)
        body["shippingPrice"] = order.shippingPrice->toDouble();
    return Json(std::move(body));
}

MdmExpressDeliveryService::MdmExpressDeliveryService(MdmExpressDeliveryIntegration integration, HttpClient& client,
                                                     std::string storeId)
    : DeliveryService(std::move(integration), client), m_storeId(std::move(storeId))
{
}

QCoro::Task<MdmExpressParcelCreateResponse> MdmExpressDeliveryService::send(Order order, ParcelSendRequest request,
                                                                            bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "mdmExpress", std::move(order), confirmUnknown, heldWhenFilled(mdmExpressTrackingId));
    steps.alreadySent = mdmAlreadySent;
    // The body carries the fresh order's shipping price.
    steps.post = postBuilt(
        client(),
        [path = courierPath(m_storeId, "mdmExpress", "send"), request](const Order& fresh) {
            return CourierPost{path, mdmExpressParcelPayload(fresh, request)};
        },
        objectAnswer("MDM Express: unexpected response format"));
    steps.parcelIdOf = filledMember("trackingId");
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return MdmExpressParcelCreateResponse{textMember(done.answer, "trackingId").value_or(""),
                                             textMember(done.answer, "orderId")};
}

QCoro::Task<DeliveryBulkSendApiResult> MdmExpressDeliveryService::sendMany(std::vector<Order> orders,
                                                                           std::vector<ParcelSendRequest> requests,
                                                                           bool confirmUnknown)
{
    checkBulkArguments(orders.size(), requests.size(), "Orders and requests must not be empty",
                       "Orders and requests length mismatch");
    BulkHandover steps =
        courierBulkHandover(*this, "mdmExpress", std::move(orders), requests.size(), confirmUnknown, heldWhenFilled(mdmExpressTrackingId));
    steps.skippedRow = [](const Order& fresh, const std::string& tracking) {
        return Json::object({{"reference", fresh.id}, {"reason", "already_sent"}, {"trackingId", tracking}});
    };
    steps.post = [this, requests = std::move(requests)](const std::vector<std::size_t>& positions,
                                                        const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
        OrderedJson parcels = OrderedJson::array();
        for (const auto i : positions)
            parcels.push_back(*mdmExpressParcelPayload(fresh[i], requests[i]));
        auto posting = postCourierParcels(client(), courierPath(m_storeId, "mdmExpress", "sendMany"), std::move(parcels));
        const Json answer = co_await std::move(posting);
        if (!answer.isObject())
            throw DeliveryError("MDM Express: unexpected bulk response format");
        const DeliveryBulkSendApiResult rows = DeliveryBulkSendApiResult::fromHttpBody(answer);
        co_return BulkAnswer{rows.created, rows.failed, rows.skipped};
    };
    steps.parcelIdOf = filledMember("trackingId");
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

}  // namespace selvo
