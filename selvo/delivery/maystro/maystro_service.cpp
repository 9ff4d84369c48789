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

std::string maystroAlreadySent(const Order& order, const std::string&)
{
    return "Order " + order.id + " is already sent to Maystro";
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
    OrderedJson address = {{"street", r.deliveryAddress.street}};
    if (!r.deliveryAddress.city.empty())
        address["city"] = r.deliveryAddress.city;
    if (!r.deliveryAddress.district.empty())
        address["district"] = r.deliveryAddress.district;
    if (!r.deliveryAddress.postalCode.empty())
        address["postalCode"] = r.deliveryAddress.postalCode;
    address["country"] = r.deliveryAddress.country;
    if (r.deliveryAddress.communeId)
        address["communeId"] = *r.deliveryAddress.communeId;
    if (r.deliveryAddress.wilayaId)
        address["wilayaId"] = *r.deliveryAddress.wilayaId;
    OrderedJson products = OrderedJson::array();
    for (const auto& p : r.orderedProducts)
        products.push_back({{"productName", p.productName},
                            {"quantity", p.quantity},
                            {"unitPrice", p.unitPrice},
                            {"productSku", p.productSku}});
    OrderedJson body = {{"externalId", r.externalId},
                        {"customer", {{"name", r.customer.name}, {"phone", r.customer.phone}}},
                        {"deliveryAddress", std::move(address)},
                        {"orderedProducts", std::move(products)},
                        {"amount", r.amount}};
    if (r.description)
        body["description"] = *r.description;
    body["stateCode"] = r.stateCode;
    if (r.cityCode)
        body["cityCode"] = *r.cityCode;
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
        products.push_back({name, static_cast<std::int64_t>(item.quantity.toDouble()), item.price.toDouble(),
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
    SingleHandover steps;
    steps.courier = "maystroDelivery";
    steps.order = std::move(order);
    steps.confirmUnknown = confirmUnknown;
    steps.heldBy = maystroHeldBy;
    steps.alreadySentMessage = maystroAlreadySent;
    steps.post = [this, body = maystroParcelBody(request)](const Order&) -> QCoro::Task<Json> {
        const QString path = courierPath(m_storeId, "maystroDelivery", "send");
        const Json answer = co_await postCourierJson(client(), path, body, deliveryTimeouts().single);
        co_return maystroPayload(answer.isObject() ? answer : Json::object());
    };
    steps.parcelIdOf = maystroRowId;
    steps.record = [this](const Order& fresh, const Json& answer) -> QCoro::Task<> { co_await attach(fresh, answer); };
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return MaystroCreateOrderResponse{maystroRowId(done.answer).value_or(""), textMember(done.answer, "trackingNumber"),
                                         request.externalId, true};
}

QCoro::Task<DeliveryBulkSendApiResult> MaystroDeliveryService::sendMany(std::vector<Order> orders,
                                                                        std::vector<MaystroCreateOrderRequest> requests,
                                                                        bool confirmUnknown)
{
    checkBulkArguments(orders.size(), requests.size());
    BulkHandover steps;
    steps.courier = "maystroDelivery";
    steps.orders = std::move(orders);
    steps.confirmUnknown = confirmUnknown;
    steps.heldBy = maystroHeldBy;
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
        Json answer;
        std::optional<std::string> refusal;
        try {
            auto posting =
                postCourierParcels(client(), courierPath(m_storeId, "maystroDelivery", "sendMany"), std::move(parcels));
            answer = co_await std::move(posting);
        } catch (const HttpException& error) {
            const int status = error.statusCode().value_or(0);
            if (status < 400 || status > 499 || status == 408)
                throw;
            refusal = maystroErrorMessage(error);
        }
        if (refusal)
            throw DeliveryRefusal(*refusal);
        co_return bulkAnswerRows(answer);
    };
    steps.referenceOf = [](const Json& row) {
        if (auto reference = textMember(row, "reference"))
            return reference;
        return textMember(row, "externalId");
    };
    steps.parcelIdOf = maystroRowId;
    steps.record = [this](const Order& fresh, const Json& row) -> QCoro::Task<> {
        co_await attach(fresh, maystroPayload(row));
    };
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

QCoro::Task<> MaystroDeliveryService::detach(Order order)
{
    const auto orderId = maystroDeliveryOrderId(order);
    if (!hasText(orderId))
        throw DeliveryStateError("Order has no Maystro order ID");
    const QString path = courierPath(m_storeId, "maystroDelivery", "orders");
    auto cancelling = cancelParcelThenDetach(std::move(order), path, *orderId, "Error cancelling the Maystro parcel: status");
    co_await std::move(cancelling);
}

QCoro::Task<MaystroIndividualLabelsResponse>
MaystroDeliveryService::getIndividualLabels(QString storeId, std::vector<std::string> trackingNumbers)
{
    const OrderedJson body = {{"trackingNumbers", trackingNumbers}, {"format", "A6"}};
    const QString path = courierPath(storeId.toStdString(), "maystroDelivery", "labelIndividual");
    const Json bodyJson(body);
    const Json answer = co_await postCourierJson(client(), path, bodyJson, std::nullopt);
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
