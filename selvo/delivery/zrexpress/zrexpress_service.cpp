#include "selvo/delivery/zrexpress/zrexpress_service.h"

#include "selvo/core/errors.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <regex>

namespace selvo {

using namespace delivery_detail;

namespace {

OrderedJson zrCustomer(const ParcelSendCustomer& customer, bool bulk)
{
    OrderedJson phone = {{"number1", customer.phone.number1}};
    if (customer.phone.number2 && (!bulk || !customer.phone.number2->empty()))
        phone["number2"] = *customer.phone.number2;
    return {{"name", customer.name}, {"phone", std::move(phone)}};
}

OrderedJson zrAddress(const ParcelSendDeliveryAddress& address, bool bulk)
{
    OrderedJson out = {{"street", address.street}};
    if (!address.city.empty())
        out["city"] = address.city;
    if (!address.district.empty())
        out["district"] = address.district;
    if (!address.postalCode.empty())
        out["postalCode"] = address.postalCode;
    out["country"] = address.country;
    for (const auto& [key, value] : {std::pair{"cityTerritoryId", &address.cityTerritoryId},
                                     std::pair{"districtTerritoryId", &address.districtTerritoryId}})
        if (*value && (!bulk || !(*value)->empty()))
            out[key] = **value;
    return out;
}

OrderedJson zrProducts(const ParcelSendRequest& request)
{
    OrderedJson products = OrderedJson::array();
    for (const auto& product : request.orderedProducts)
        products.push_back({{"productName", product.productName},
                            {"quantity", product.quantity},
                            {"unitPrice", product.unitPrice},
                            {"stockType", product.stockType}});
    return products;
}

// ZR Express's own words in a refusal; empty when it gave none (its status line is
// for the log: the app words a refusal without words).
std::string zrMessageOf(const HttpException& error)
{
    const Json body = error.body();
    if (body.isObject())
        for (const char* key : {"message", "error", "detail"})
            if (!body[key].isNull())
                return deliveryText(body[key]);
    return {};
}

std::optional<std::string> zrRowParcelId(const Json& row)
{
    const Json provider = row["provider"].isObject() ? row["provider"] : Json();
    if (auto id = idMember(row, "parcelId"))
        return id;
    if (auto id = idMember(provider, "parcelId"))
        return id;
    return idMember(provider, "id");
}

std::vector<std::string> zrTexts(const Json& list)
{
    std::vector<std::string> out;
    if (list.isArray())
        for (const auto& item : *list) {
            if (!item.is_string())
                throw JsonReadError("expected a list of texts");
            out.push_back(item.get<std::string>());
        }
    return out;
}

DeliveryAlreadySent zrAlreadySent(const Order& order, const std::string& parcelId)
{
    return DeliveryAlreadySent("ZR Express", order.id, parcelId);
}

}  // namespace

ZrexpressDeliveryService::ZrexpressDeliveryService(ZrexpressDeliveryIntegration integration, HttpClient& client,
                                                   std::string storeId)
    : DeliveryService(std::move(integration), client), m_storeId(std::move(storeId))
{
}

Json ZrexpressDeliveryService::singleBody(const ParcelSendRequest& request)
{
    OrderedJson body = {{"externalId", request.externalId},
                        {"customer", zrCustomer(request.customer, false)},
                        {"deliveryAddress", zrAddress(request.deliveryAddress, false)},
                        {"orderedProducts", zrProducts(request)},
                        {"amount", request.amount},
                        {"deliveryType", std::string(wireString(request.deliveryType))}};
    if (request.hubId)
        body["hubId"] = *request.hubId;
    if (request.description)
        body["description"] = *request.description;
    body["stateCode"] = request.stateCode;
    if (request.cityCode)
        body["cityCode"] = *request.cityCode;
    return Json(std::move(body));
}

Json ZrexpressDeliveryService::bulkBody(const ParcelSendRequest& request)
{
    OrderedJson body = {{"externalId", request.externalId},
                        {"reference", request.externalId},
                        {"customer", zrCustomer(request.customer, true)},
                        {"deliveryAddress", zrAddress(request.deliveryAddress, true)},
                        {"orderedProducts", zrProducts(request)},
                        {"amount", request.amount},
                        {"deliveryType", std::string(wireString(request.deliveryType))}};
    if (hasText(request.hubId))
        body["hubId"] = *request.hubId;
    if (hasText(request.description))
        body["description"] = *request.description;
    if (!request.stateCode.empty())
        body["stateCode"] = request.stateCode;
    if (hasText(request.cityCode))
        body["cityCode"] = *request.cityCode;
    return Json(std::move(body));
}

QCoro::Task<ZrexpressParcelCreateResponse> ZrexpressDeliveryService::send(Order order, ParcelSendRequest request,
                                                                          bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "zrexpress", std::move(order), confirmUnknown, heldWhenFilled(zrexpressParcelId));
    steps.alreadySent = zrAlreadySent;
    steps.post = postOnce(client(), courierPath(m_storeId, "zrexpress", "send"), singleBody(request), [](Json answer) {
        if (!answer.isObject())
            throw DeliveryError("Unexpected response format from ZR Express");
        // The payload keeps "parcelId" even when the answer names it "id".
        if (!textMember(answer, "parcelId") && textMember(answer, "id"))
            answer = answer.with("parcelId", answer["id"]);
        return answer;
    });
    steps.parcelIdOf = [](const Json& answer) { return idMember(answer, "parcelId"); };
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return ZrexpressParcelCreateResponse{
        .parcelId = textMember(done.answer, "parcelId").value_or(""),
        .trackingNumber = textMember(done.answer, "trackingNumber"),
        .externalId = request.externalId,
        .success = true,
    };
}

QCoro::Task<DeliveryBulkSendApiResult> ZrexpressDeliveryService::sendMany(std::vector<Order> orders,
                                                                          std::vector<ParcelSendRequest> requests,
                                                                          bool confirmUnknown)
{
    BulkHandover steps =
        courierBulkHandover(*this, "zrexpress", std::move(orders), requests.size(), confirmUnknown, heldWhenFilled(zrexpressParcelId));
    steps.skippedRow = [](const Order& fresh, const std::string& parcelId) {
        OrderedJson row = {{"externalId", fresh.id}, {"reason", "already_sent"}, {"parcelId", parcelId}};
        const auto tracking = zrexpressTrackingNumber(fresh);
        row["trackingNumber"] = tracking ? OrderedJson(*tracking) : OrderedJson();
        return Json(std::move(row));
    };
    steps.post = [this, requests = std::move(requests)](const std::vector<std::size_t>& positions,
                                                        const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
        OrderedJson parcels = OrderedJson::array();
        std::vector<std::string> ids;
        for (const auto i : positions) {
            parcels.push_back(*bulkBody(requests[i]));
            ids.push_back(fresh[i].id);
        }
        auto posting = postCourierBatch(client(), courierPath(m_storeId, "zrexpress", "sendMany"), std::move(parcels));
        const CourierBatch batch = co_await std::move(posting);
        if (const auto& httpError = batch.error) {
            BulkAnswer out;
            const std::string message = zrMessageOf(*httpError);
            const int status = httpError->statusCode().value_or(0);
            qCWarning(deliveryLog) << "Error sending parcels to ZR Express: status" << status;
            if (status == 422 && !httpError->body().isNull()) {
                out.failed = zrexpressValidationRows(httpError->body(), message, ids);
                co_return out;
            }
            if (status == 400) {
                for (const auto& id : ids)
                    out.failed.push_back(Json::object({{"reference", id},
                                                       {"externalId", id},
                                                       {"error", message},
                                                       {"message", message},
                                                       {"details", httpError->body()}}));
                co_return out;
            }
            throwBatchError(*httpError, message);
        }
        if (!batch.answer.isObject())
            throw DeliveryError("Failed to send parcels to ZR Express: Unexpected response format from ZR Express bulk send");
        BulkAnswer out = bulkAnswerRows(batch.answer);
        qCInfo(deliveryLog).noquote() << "ZR Express bulk send parsed:" << out.created.size() << "created,"
                                      << out.failed.size() << "failed," << out.skipped.size() << "skipped";
        co_return out;
    };
    steps.parcelIdOf = zrRowParcelId;
    steps.record = attachPayload(*this, [](const Order& fresh, const Json& row) {
        return zrexpressBulkCreatedRowToAttachPayload(row, fresh);
    });
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

QCoro::Task<> ZrexpressDeliveryService::detach(Order order)
{
    return cancelParcelThenDetach(std::move(order), zrexpressParcelId, "ZR Express", "Order has no ZR Express parcel ID",
                                  courierPath(m_storeId, "zrexpress", "orders"),
                                  "Error detaching order from ZR Express: status");
}

QCoro::Task<ZrexpressLabelsResponse> ZrexpressDeliveryService::getLabels(QString storeId,
                                                                         std::vector<std::string> trackingNumbers)
{
    auto asking = postLabelRequest(client(), storeId.toStdString(), "zrexpress", "labels", std::move(trackingNumbers));
    const Json answer = co_await std::move(asking);
    const auto fileUrl = textMember(answer, "fileUrl");
    if (!fileUrl)
        throw JsonReadError("ZrexpressLabelsResponse.fileUrl: expected text");
    co_return ZrexpressLabelsResponse{*fileUrl, zrTexts(answer["failedTrackingNumbers"])};
}

QCoro::Task<ZrexpressIndividualLabelsResponse>
ZrexpressDeliveryService::getIndividualLabels(QString storeId, std::vector<std::string> trackingNumbers)
{
    auto asking = postLabelRequest(client(), storeId.toStdString(), "zrexpress", "labelIndividual",
                                   std::move(trackingNumbers));
    const Json answer = co_await std::move(asking);
    ZrexpressIndividualLabelsResponse out;
    const Json files = answer["parcelLabelFiles"];
    if (files.isArray())
        for (const auto& item : *files) {
            const Json file(item);
            const auto tracking = textMember(file, "trackingNumber");
            const auto url = textMember(file, "fileUrl");
            if (!file.isObject() || !tracking || !url)
                throw JsonReadError("ZrexpressIndividualLabel: expected trackingNumber and fileUrl texts");
            out.parcelLabelFiles.push_back({*tracking, *url});
        }
    out.failedTrackingNumbers = zrTexts(answer["failedTrackingNumbers"]);
    co_return out;
}

Json zrexpressBulkCreatedRowToAttachPayload(const Json& row, const Order& order)
{
    const auto parcelId = zrRowParcelId(row);
    if (!parcelId)
        return {};
    const Json provider = row["provider"].isObject() ? row["provider"] : Json();
    std::optional<std::string> tracking = idMember(row, "trackingNumber");
    if (!tracking)
        tracking = idMember(row, "tracking");
    if (!tracking)
        tracking = idMember(provider, "trackingNumber");
    OrderedJson payload = {{"parcelId", *parcelId}};
    if (tracking)
        payload["trackingNumber"] = *tracking;
    std::string externalId = order.id;
    if (!row["externalId"].isNull())
        externalId = deliveryText(row["externalId"]);
    else if (!row["reference"].isNull())
        externalId = deliveryText(row["reference"]);
    payload["externalId"] = externalId;
    return Json(std::move(payload));
}

std::vector<Json> zrexpressValidationRows(const Json& body, const std::string& fallbackMessage,
                                          const std::vector<std::string>& orderIds)
{
    OrderedJson normal;
    if (body.isObject())
        normal = *body;
    else if (body.isArray())
        normal = {{"errors", *body}, {"message", fallbackMessage}};
    else
        normal = {{"message", fallbackMessage}, {"errors", {{"general", {deliveryText(body)}}}}};

    auto messagesOf = [](const OrderedJson& value) {
        OrderedJson list = OrderedJson::array();
        if (value.is_array())
            for (const auto& item : value)
                list.push_back(item.is_string() ? item.get<std::string>() : item.dump());
        else
            list.push_back(value.is_string() ? value.get<std::string>() : value.dump());
        return list;
    };
    OrderedJson errorMap = OrderedJson::object();
    if (normal.contains("errors")) {
        const auto& errors = normal["errors"];
        if (errors.is_object())
            errorMap = errors;
        else if (errors.is_array())
            errorMap["general"] = messagesOf(errors);
        else if (!errors.is_null())
            errorMap["general"] = messagesOf(errors);
    }

    static const std::regex parcelKey(R"(^parcels\.(\d+)\.(.+)$)");
    std::vector<std::pair<std::size_t, OrderedJson>> fieldErrors;  // in order of first appearance
    OrderedJson general = OrderedJson::object();
    for (auto it = errorMap.begin(); it != errorMap.end(); ++it) {
        std::smatch match;
        const std::string key = it.key();
        if (std::regex_match(key, match, parcelKey)) {
            // An index of no parcel of the batch, however long its digits, is dropped.
            const std::string digits = match[1].str();
            std::size_t index = 0;
            const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (read.ec != std::errc() || index >= orderIds.size())
                continue;
            auto found = std::find_if(fieldErrors.begin(), fieldErrors.end(),
                                      [&](const auto& entry) { return entry.first == index; });
            if (found == fieldErrors.end()) {
                fieldErrors.emplace_back(index, OrderedJson::object());
                found = std::prev(fieldErrors.end());
            }
            found->second[match[2].str()] = messagesOf(it.value());
        } else {
            general[key] = messagesOf(it.value());
        }
    }

    auto row = [&](std::size_t index, const std::string& message, OrderedJson errors) {
        return Json(OrderedJson{{"reference", orderIds[index]},
                                {"externalId", orderIds[index]},
                                {"error", message},
                                {"message", message},
                                {"details", {{"errors", std::move(errors)}}}});
    };
    std::vector<Json> rows;
    if (fieldErrors.empty()) {
        std::string message = normal.contains("message") && normal["message"].is_string()
                                  ? normal["message"].get<std::string>()
                                  : fallbackMessage;
        OrderedJson details = OrderedJson::object();
        if (!general.empty()) {
            message = general.begin().value().empty() ? message : general.begin().value()[0].get<std::string>();
            details = general;
        }
        for (std::size_t i = 0; i < orderIds.size(); ++i)
            rows.push_back(row(i, message, details));
        return rows;
    }
    std::vector<bool> done(orderIds.size(), false);
    for (const auto& [index, fields] : fieldErrors) {
        const auto& first = fields.begin().value();
        rows.push_back(row(index, first.empty() ? fallbackMessage : first[0].get<std::string>(), fields));
        done[index] = true;
    }
    for (std::size_t i = 0; i < orderIds.size(); ++i)
        if (!done[i])
            rows.push_back(row(i, "Batch failure", {{"batch", {"Fix and retry"}}}));
    return rows;
}

}  // namespace selvo
