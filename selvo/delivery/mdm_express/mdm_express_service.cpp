#include "selvo/delivery/mdm_express/mdm_express_service.h"

#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

std::optional<std::string> mdmHeldBy(const Order& order)
{
    auto tracking = mdmExpressTrackingId(order);
    return hasText(tracking) ? tracking : std::nullopt;
}

std::string mdmAlreadySent(const Order& order, const std::string& tracking)
{
    return "Order " + order.id + " is already sent to MDM Express (" + tracking + ")";
}

std::optional<std::string> mdmTrackingOf(const Json& row)
{
    auto tracking = textMember(row, "trackingId");
    return hasText(tracking) ? tracking : std::nullopt;
}

}  // namespace

Json mdmExpressParcelPayload(const Order& order, const ParcelSendRequest& r)
{
    OrderedJson phone = {{"number1", r.customer.phone.number1}};
    if (r.customer.phone.number2)
        phone["number2"] = *r.customer.phone.number2;
    OrderedJson address = {{"street", r.deliveryAddress.street}};
    if (!r.deliveryAddress.city.empty())
        address["city"] = r.deliveryAddress.city;
    if (!r.deliveryAddress.district.empty())
        address["district"] = r.deliveryAddress.district;
    if (!r.deliveryAddress.postalCode.empty())
        address["postalCode"] = r.deliveryAddress.postalCode;
    address["country"] = r.deliveryAddress.country;
    if (r.deliveryAddress.cityTerritoryId)
        address["cityTerritoryId"] = *r.deliveryAddress.cityTerritoryId;
    if (r.deliveryAddress.districtTerritoryId)
        address["districtTerritoryId"] = *r.deliveryAddress.districtTerritoryId;
    OrderedJson products = OrderedJson::array();
    for (const auto& p : r.orderedProducts)
        products.push_back({{"productName", p.productName},
                            {"quantity", p.quantity},
                            {"unitPrice", p.unitPrice},
                            {"stockType", p.stockType}});
    OrderedJson body = {{"externalId", r.externalId},
                        {"customer", {{"name", r.customer.name}, {"phone", std::move(phone)}}},
                        {"deliveryAddress", std::move(address)},
                        {"orderedProducts", std::move(products)},
                        {"amount", r.amount},
                        {"deliveryType", r.deliveryType == ParcelSendDeliveryType::home ? "home" : "pickup-point"}};
    if (r.hubId)
        body["hubId"] = *r.hubId;
    if (r.description)
        body["description"] = *r.description;
    body["stateCode"] = r.stateCode;
    if (r.cityCode)
        body["cityCode"] = *r.cityCode;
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
    SingleHandover steps;
    steps.courier = "mdmExpress";
    steps.order = std::move(order);
    steps.confirmUnknown = confirmUnknown;
    steps.heldBy = mdmHeldBy;
    steps.alreadySentMessage = mdmAlreadySent;
    steps.post = [this, request](const Order& fresh) -> QCoro::Task<Json> {
        const Json body = mdmExpressParcelPayload(fresh, request);
        const QString path = courierPath(m_storeId, "mdmExpress", "send");
        const Json answer = co_await postCourierJson(client(), path, body, deliveryTimeouts().single);
        if (!answer.isObject())
            throw DeliveryError("MDM Express: unexpected response format");
        co_return answer;
    };
    steps.parcelIdOf = mdmTrackingOf;
    steps.record = [this](const Order& fresh, const Json& answer) -> QCoro::Task<> { co_await attach(fresh, answer); };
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
    BulkHandover steps;
    steps.courier = "mdmExpress";
    steps.orders = std::move(orders);
    steps.confirmUnknown = confirmUnknown;
    steps.heldBy = mdmHeldBy;
    steps.skippedRow = [](const Order& fresh, const std::string& tracking) {
        return Json::object({{"reference", fresh.id},
                             {"reason", "already_sent"},
                             {"message", mdmAlreadySent(fresh, tracking)},
                             {"trackingId", tracking}});
    };
    steps.post = [this, requests = std::move(requests)](const std::vector<std::size_t>& positions,
                                                        const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
        OrderedJson parcels = OrderedJson::array();
        for (const auto i : positions)
            parcels.push_back(*mdmExpressParcelPayload(fresh[i], requests[i]));
        const OrderedJson body = {{"parcels", std::move(parcels)}};
        const QString path = courierPath(m_storeId, "mdmExpress", "sendMany");
        const auto timeout = deliveryTimeouts().bulk(positions.size());
        const Json bodyJson(body);
        const Json answer = co_await postCourierJson(client(), path, bodyJson, timeout);
        if (!answer.isObject())
            throw DeliveryError("MDM Express: unexpected bulk response format");
        const DeliveryBulkSendApiResult rows = DeliveryBulkSendApiResult::fromHttpBody(answer);
        co_return BulkAnswer{rows.created, rows.failed, rows.skipped};
    };
    steps.referenceOf = [](const Json& row) {
        if (auto reference = textMember(row, "reference"))
            return reference;
        return textMember(row, "externalId");
    };
    steps.parcelIdOf = mdmTrackingOf;
    steps.record = [this](const Order& fresh, const Json& row) -> QCoro::Task<> { co_await attach(fresh, row); };
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

}  // namespace selvo
