#include "selvo/delivery/yalidine/yalidine_service.h"

#include "selvo/core/errors.h"
#include "selvo/core/json_number.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

OrderedJson optionalTextJson(const std::optional<std::string>& text)
{
    return text ? OrderedJson(*text) : OrderedJson();
}

bool isWholeDecimal(const std::string& text)
{
    return !text.empty() && text.size() < 19
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every message under "errors", lists flattened, joined by ", ".
std::string yalidineValidationMessages(const Json& errors)
{
    std::string joined;
    auto add = [&](const OrderedJson& value) {
        if (!joined.empty())
            joined += ", ";
        joined += value.is_string() ? value.get<std::string>() : value.dump();
    };
    if (errors.isObject() || errors.isArray()) {
        for (const auto& value : *errors) {
            if (value.is_array())
                for (const auto& item : value)
                    add(item);
            else
                add(value);
        }
    } else {
        add(*errors);
    }
    return joined;
}

// Yalidine's refusal in its own words (`said`, when it gave some), else of `kind`.
YalidineApiException yalidineRefusal(const std::optional<std::string>& said, std::optional<std::string> orderId,
                                     YalidineRefusalKind kind)
{
    if (said && !said->empty())
        return YalidineApiException(*said, std::move(orderId));
    return YalidineApiException({}, std::move(orderId), kind);
}

DeliveryAlreadySent yalidineAlreadySent(const Order& order, const std::string& tracking)
{
    return DeliveryAlreadySent("Yalidine", order.id, tracking);
}

// The result object of a single send's answer; a refusal throws, an answer that
// names no result is not a refusal (the parcel may exist).
Json yalidineResultOf(const Json& body, const std::string& orderId)
{
    if (!body.isObject())
        throw DeliveryError("Invalid response format from Yalidine API");
    Json result;
    if (body.contains("success")) {
        if (body["success"].isBool() && !body["success"]->get<bool>())
            throw yalidineRefusal(textMember(body, "error"), orderId, YalidineRefusalKind::parcelNotCreated);
        result = body;
    } else if (body[orderId].isObject()) {
        result = body[orderId];
    } else if (body.size() > 0 && body->begin()->is_object()) {
        result = Json(*body->begin());
    } else {
        throw DeliveryError("Invalid response format from Yalidine API");
    }
    if (result["success"].isBool() && !result["success"]->get<bool>())
        throw yalidineRefusal(textMember(result, "message"), orderId, YalidineRefusalKind::parcelNotCreated);
    return result;
}

}  // namespace

Json yalidineParcelBody(const YalidineOrderCreateRequest& r)
{
    OrderedJson body = {{"order_id", r.orderId},
                        {"from_wilaya_name", r.fromWilayaName},
                        {"firstname", r.firstName.empty() ? std::string("unknown") : r.firstName},
                        {"familyname", "unknown"},
                        {"contact_phone", r.contactPhone},
                        {"address", r.address},
                        {"to_commune_name", r.toCommuneName},
                        {"to_wilaya_name", r.toWilayaName},
                        {"product_list", r.productList},
                        {"price", r.price},
                        {"do_insurance", r.doInsurance},
                        {"declared_value", r.declaredValue},
                        {"height", r.height},
                        {"width", r.width},
                        {"length", r.length},
                        {"weight", r.weight},
                        {"freeshipping", r.freeShipping},
                        {"is_stopdesk", r.isStopDesk},
                        {"has_exchange", r.hasExchange},
                        {"product_to_collect", optionalTextJson(r.productToCollect)},
                        {"stateCode", optionalTextJson(r.stateCode)}};
    if (r.cityCode)
        body["cityCode"] = *r.cityCode;
    if (r.isStopDesk && r.stopDeskId && isWholeDecimal(*r.stopDeskId))
        body["stopdesk_id"] = std::stoll(*r.stopDeskId);
    return Json(std::move(body));
}

QCoro::Task<YalidineSendResult> YalidineDeliveryService::send(Order order, YalidineOrderCreateRequest request,
                                                              bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "yalidine", std::move(order), confirmUnknown, heldWhenFilled(yalidineTrackingId));
    steps.alreadySent = yalidineAlreadySent;
    steps.post = [this, request](const Order& fresh) -> QCoro::Task<Json> {
        const Json body = Json::array({yalidineParcelBody(request)});
        auto posting = postCourierRead(client(), courierPath(fresh.storeId, "yalidine", "send"), body,
                                       deliveryTimeouts().single);
        const CourierBatch post = co_await std::move(posting);
        rethrowUnlessValidation(post);
        if (post.error) {
            const Json errorBody = post.error->body();
            if (!errorBody.contains("errors"))
                throw yalidineRefusal(errorBody.isObject() ? textMember(errorBody, "message") : std::nullopt,
                                      request.orderId, YalidineRefusalKind::validation);
            throw YalidineApiException(yalidineValidationMessages(errorBody["errors"]), request.orderId,
                                       YalidineRefusalKind::validation);
        }
        co_return yalidineResultOf(post.answer, request.orderId);
    };
    steps.parcelIdOf = filledMember("tracking");
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return YalidineSendResult{textMember(done.answer, "label"), textMember(done.answer, "tracking")};
}

QCoro::Task<YalidineBulkResult> YalidineDeliveryService::sendMany(std::vector<Order> orders,
                                                                  std::vector<YalidineOrderCreateRequest> requests,
                                                                  bool confirmUnknown)
{
    const std::size_t total = orders.size();
    BulkHandover steps =
        courierBulkHandover(*this, "yalidine", std::move(orders), requests.size(), confirmUnknown, heldWhenFilled(yalidineTrackingId));
    const std::string storeId = steps.orders.front().storeId;
    auto summaryRows = std::make_shared<Json>();  // the answer's own summary, when it sent one
    steps.skippedRow = [](const Order& fresh, const std::string& tracking) {
        return Json::object({{"order_id", fresh.id}, {"reason", "already_sent"}, {"tracking", tracking}});
    };
    steps.post = [this, storeId, summaryRows, requests = std::move(requests)](
                     const std::vector<std::size_t>& positions, const std::vector<Order>&) -> QCoro::Task<BulkAnswer> {
        OrderedJson parcels = OrderedJson::array();
        for (const auto i : positions)
            parcels.push_back(*yalidineParcelBody(requests[i]));
        auto posting = postCourierBatch(client(), courierPath(storeId, "yalidine", "sendMany"), std::move(parcels));
        const CourierBatch batch = co_await std::move(posting);
        rethrowUnlessValidation(batch);
        if (batch.error) {
            const Json errorBody = batch.error->body();
            throw yalidineRefusal(errorBody.isObject() ? textMember(errorBody, "message") : std::nullopt, std::nullopt,
                                  YalidineRefusalKind::validation);
        }
        const Json& answer = batch.answer;
        if (!answer.isObject())
            throw DeliveryError("Invalid response format from Yalidine API");
        const Json data = answer["data"].isObject() ? answer["data"] : Json::object();
        *summaryRows = answer["summary"];
        co_return BulkAnswer{deliveryObjectRows(data, "created"), deliveryObjectRows(data, "failed"), {}};
    };
    // Yalidine names an order by its "order_id".
    steps.referenceOf = [](const Json& row) { return textMember(row, "order_id"); };
    steps.parcelIdOf = filledMember("tracking");
    const BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));

    YalidineBulkResult result;
    std::size_t createdRows = done.created.size();
    for (const auto& row : done.created) {
        const auto orderId = textMember(row, "order_id");
        if (!orderId)
            continue;
        const Json importId = row["import_id"];
        result.created.push_back(YalidineCreatedParcel{
            .importId = importId.isNumber() ? std::optional(jsonInt64(*importId)) : std::nullopt,
            .label = textMember(row, "label"),
            .orderId = *orderId,
            .tracking = textMember(row, "tracking"),
        });
    }
    for (const auto& row : done.failed)
        result.failed.push_back(YalidineFailedParcel{
            textMember(row, "error").value_or(textMember(row, "message").value_or("")),
            textMember(row, "order_id").value_or(textMember(row, "reference").value_or("")), isChangedRow(row)});
    const Json summary = summaryRows->isObject() ? *summaryRows : Json::object();
    auto count = [&](const char* key, std::size_t fallback) {
        const Json value = summary[key];
        return value.isNumber() ? jsonInt64(*value) : static_cast<std::int64_t>(fallback);
    };
    result.summary = YalidineBulkSummary{count("created", summary.isNull() || summary.size() == 0 ? createdRows : result.created.size()),
                                         count("failed", result.failed.size()), count("total", total)};
    result.skipped = done.skipped;
    result.unknown = done.unknown;
    result.notRecorded = done.notRecorded;
    co_return result;
}

QCoro::Task<> YalidineDeliveryService::detach(Order order)
{
    // A link without a tracking has no parcel to cancel.
    auto cancelling = cancelThenDetach(std::move(order), [this](const Order& fresh) -> QCoro::Task<> {
        const auto tracking = yalidineTrackingId(fresh);
        if (!hasText(tracking))
            co_return;
        const QString path = courierPath(fresh.storeId, "yalidine", "orders/" + pathSegment(QString::fromStdString(*tracking)).toStdString());
        try {
            co_await client().del(path);
        } catch (const HttpException& error) {
            qCWarning(deliveryLog) << "Error deleting parcel from Yalidine: status" << error.statusCode().value_or(0);
            throw;
        }
    });
    co_await std::move(cancelling);
}

}  // namespace selvo
