#include "selvo/delivery/maystro/maystro_service.h"

#include "selvo/core/errors.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

std::string maystroStateDigits(const std::optional<std::string>& state)
{
    std::string digits;
    for (const char c : state.value_or(""))
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return digits;
}

std::string maystroPhone(const std::optional<std::string>& phone)
{
    std::string compact;
    for (const char c : phone.value_or(""))
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += c;
    if (compact.empty())
        return {};
    if (compact.front() == '+')
        return compact;
    if (compact.front() == '0')
        compact.erase(compact.begin());
    return "+213" + compact;
}

std::optional<std::string> maystroHeldBy(const Order& order)
{
    // Any recorded Maystro order id, even an empty one, means sent.
    return maystroDeliveryOrderId(order);
}

DeliveryAlreadySent maystroAlreadySent(const Order& order, const std::string&)
{
    return DeliveryAlreadySent("Maystro", order.id);
}

// The answer with "orderId" kept even when the courier named it "id".
Json maystroPayload(const Json& answer)
{
    if (!textMember(answer, "orderId") && textMember(answer, "id"))
        return answer.with("orderId", answer["id"]);
    return answer;
}

std::optional<std::string> maystroRowId(const Json& row)
{
    if (auto id = idMember(row, "orderId"))
        return id;
    return idMember(row, "id");
}

std::string maystroErrorMessage(const HttpException& error)
{
    const Json body = error.body();
    if (auto message = textMember(body, "message"))
        return *message;
    return error.what()[0] ? std::string(error.what()) : std::string("Send failed");
}

}  // namespace

Json maystroParcelBody(const MaystroCreateOrderRequest& r)
{
    OrderedJson body = parcelBodyFrom(r.toJson(), {}, {});
    // An empty commune code names no commune: left out, as an empty city is.
    if (body.contains("cityCode") && body["cityCode"] == "")
        body.erase("cityCode");
    return Json(std::move(body));
}

MaystroDeliveryService::MaystroDeliveryService(MaystroDeliveryIntegration integration, HttpClient& client,
                                               std::string storeId)
    : DeliveryService(std::move(integration), client), m_storeId(std::move(storeId))
{
}

MaystroCreateOrderRequest MaystroDeliveryService::buildDefaultRequest(const Order& order)
{
    MaystroCreateOrderRequest request;
    std::vector<MaystroOrderedProduct> products;
    for (const auto& item : order.items) {
        std::string name = item.productName;
        if (item.variantPath && !item.variantPath->empty())
            name += " - " + *item.variantPath;
        products.push_back({name, item.quantity.toInt64(), item.price.toDouble(),
                            item.sku.value_or(item.productId)});
    }
    const std::string digits = maystroStateDigits(order.shippingState);
    const bool hasCountry = order.shippingCountry && !order.shippingCountry->empty();
    request.externalId = order.id;
    request.customer = {order.customerName.value_or("Client"), maystroPhone(order.customerPhone)};
    request.deliveryAddress.street = order.shippingAddress.value_or("Unknown");
    if (hasCountry) {
        request.deliveryAddress.city = order.shippingCity.value_or("");
        request.deliveryAddress.district = order.shippingState.value_or("");
        request.deliveryAddress.postalCode = digits + "000";
    }
    request.deliveryAddress.country = order.shippingCountry.value_or("algeria");
    request.orderedProducts = List<MaystroOrderedProduct>(std::move(products));
    request.amount = order.total.toDouble();
    request.description = order.customerNote ? order.customerNote : order.shippingNote;
    request.stateCode = digits;
    request.cityCode = order.shippingCity;
    return request;
}

QCoro::Task<MaystroCreateOrderResponse> MaystroDeliveryService::send(Order order, MaystroCreateOrderRequest request,
                                                                     bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "maystroDelivery", std::move(order), confirmUnknown, maystroHeldBy);
    steps.alreadySent = maystroAlreadySent;
    steps.post = postOnce(client(), courierPath(m_storeId, "maystroDelivery", "send"), maystroParcelBody(request),
                          [](Json answer) { return maystroPayload(answer.isObject() ? answer : Json::object()); });
    steps.parcelIdOf = maystroRowId;
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return MaystroCreateOrderResponse{maystroRowId(done.answer).value_or(""), textMember(done.answer, "trackingNumber"),
                                         request.externalId, true};
}

QCoro::Task<DeliveryBulkSendApiResult> MaystroDeliveryService::sendMany(std::vector<Order> orders,
                                                                        std::vector<MaystroCreateOrderRequest> requests,
                                                                        bool confirmUnknown)
{
    BulkHandover steps =
        courierBulkHandover(*this, "maystroDelivery", std::move(orders), requests.size(), confirmUnknown, maystroHeldBy);
    steps.skippedRow = [](const Order& fresh, const std::string& orderId) {
        const auto tracking = maystroTrackingNumber(fresh);
        return Json(OrderedJson{{"externalId", fresh.id},
                                {"reason", "already_sent"},
                                {"orderId", orderId},
                                {"trackingNumber", tracking ? OrderedJson(*tracking) : OrderedJson()}});
    };
    steps.post = [this, requests = std::move(requests)](const std::vector<std::size_t>& positions,
                                                        const std::vector<Order>&) -> QCoro::Task<BulkAnswer> {
        OrderedJson parcels = OrderedJson::array();
        for (const auto i : positions)
            parcels.push_back(*maystroParcelBody(requests[i]));
        auto posting = postCourierBatch(client(), courierPath(m_storeId, "maystroDelivery", "sendMany"), std::move(parcels));
        const CourierBatch batch = co_await std::move(posting);
        if (batch.error)
            throwBatchError(*batch.error, maystroErrorMessage(*batch.error));
        co_return bulkAnswerRows(batch.answer);
    };
    steps.parcelIdOf = maystroRowId;
    steps.record = attachPayload(*this, [](const Order&, const Json& row) { return maystroPayload(row); });
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

QCoro::Task<> MaystroDeliveryService::detach(Order order)
{
    return cancelParcelThenDetach(std::move(order), maystroDeliveryOrderId, "Maystro", "Order has no Maystro order ID",
                                  courierPath(m_storeId, "maystroDelivery", "orders"),
                                  "Error cancelling the Maystro parcel: status");
}

QCoro::Task<MaystroIndividualLabelsResponse>
MaystroDeliveryService::getIndividualLabels(QString storeId, std::vector<std::string> trackingNumbers)
{
    auto asking = postLabelRequest(client(), storeId.toStdString(), "maystroDelivery", "labelIndividual",
                                   std::move(trackingNumbers));
    const Json answer = co_await std::move(asking);
    const Json result = answer.isObject() ? answer : Json::object();
    MaystroIndividualLabelsResponse out;
    const Json files = result["parcelLabelFiles"];
    if (files.isArray())
        for (const auto& item : *files) {
            if (!item.is_object())
                throw JsonReadError("MaystroIndividualLabel: expected an object");
            const Json file(item);
            out.parcelLabelFiles.push_back({textMember(file, "trackingNumber"), textMember(file, "fileUrl").value_or("")});
        }
    const Json failed = result["failedTrackingNumbers"];
    if (failed.isArray())
        for (const auto& item : *failed)
            out.failedTrackingNumbers.push_back(deliveryText(Json(item)));
    co_return out;
}

}  // namespace selvo
