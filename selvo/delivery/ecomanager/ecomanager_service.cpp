#include "selvo/delivery/ecomanager/ecomanager_service.h"

#include "selvo/core/errors.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/selvo.h"

#include <QRegularExpression>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo {

CourierFieldRefusal::CourierFieldRefusal(LaravelValidationError error)
    : DeliveryRefusal(error.message()), m_error(std::move(error))
{
}

namespace {

}  // namespace

LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const Json& raw)
{
    LaravelValidationError::FieldErrors out;
    if (!raw.isObject())
        return out;
    static const QRegularExpression ordersPrefix(QStringLiteral("orders\\.\\d+\\."));
    static const QRegularExpression payloadPrefix(QStringLiteral("payload\\."));
    for (auto it = raw->begin(); it != raw->end(); ++it) {
        const std::string key =
            QString::fromStdString(it.key()).remove(ordersPrefix).remove(payloadPrefix).toStdString();
        std::vector<std::string> messages;
        if (it.value().is_array()) {
            for (const auto& m : it.value())
                messages.push_back(delivery_detail::valueText(Json(m)));
        } else if (!it.value().is_null()) {
            messages.push_back(delivery_detail::valueText(Json(it.value())));
        }
        const auto same = std::find_if(out.begin(), out.end(), [&](const auto& f) { return f.first == key; });
        if (same != out.end())
            same->second = std::move(messages);
        else
            out.emplace_back(key, std::move(messages));
    }
    return out;
}

EcomanagerResults readEcomanagerResults(const Json& answer)
{
    EcomanagerResults results;
    if (!answer.isObject())
        throw JsonReadError("Ecomanager answer: expected an object");
    const Json block = answer["results"];
    if (block.isNull())
        return results;
    if (!block.isObject())
        throw JsonReadError("Ecomanager answer: results is not an object");
    auto read = [&block](const char* key, std::vector<Json>& into) {
        const Json list = block[key];
        if (list.isNull())
            return;
        if (!list.isArray())
            throw JsonReadError(std::string("Ecomanager answer: ") + key + " is not a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).isObject())
                into.push_back(list.at(i));
    };
    read("successes", results.successes);
    read("failures", results.failures);
    return results;
}

LaravelValidationError ecomanagerFailureError(const Json& failure, const std::string& fallback)
{
    const Json message = failure["message"];
    return LaravelValidationError(message.isNull() ? fallback : delivery_detail::valueText(message),
                                  mapEcomanagerValidationErrors(failure["validationErrors"]));
}

std::optional<std::string> ecomanagerEntryId(const Json& entry)
{
    const Json id = entry["orderId"];
    return id.isNull() ? std::nullopt : std::optional(delivery_detail::valueText(id));
}

Json ecomanagerRequest(const std::vector<std::pair<std::string, Json>>& orders)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& [id, payload] : orders)
        list.push_back({{"orderId", id}, {"payload", *payload}});
    return Json(OrderedJson{{"orders", std::move(list)}});
}

namespace {

std::optional<std::string> ecomanagerHeldBy(const Order& order)
{
    return sentMark(order, courier::ecomanager) ? std::optional<std::string>("sent") : std::nullopt;
}

DeliveryAlreadySent ecomanagerAlreadySent(const Order& order, const std::string&)
{
    return DeliveryAlreadySent("Ecomanager", order.id);
}

QCoro::Task<EcomanagerResults> postEcomanager(std::string storeId, Json body, std::chrono::milliseconds timeout)
{
    const QString path = delivery_detail::courierPath(storeId, "ecomanager", "send");
    const Json answer = co_await delivery_detail::postCourierJson(sv.client, path, body, timeout);
    co_return readEcomanagerResults(answer);
}

QCoro::Task<BulkAnswer> postEcomanagerOrders(std::string storeId, delivery_detail::ChosenItems chosen)
{
    const std::size_t count = chosen.size();
    const EcomanagerResults results =
        co_await postEcomanager(std::move(storeId), ecomanagerRequest(chosen), deliveryTimeouts().bulk(count));
    co_return BulkAnswer{results.successes, results.failures, {}};
}

}  // namespace

LaravelValidationError cleanedEcomanagerError(const LaravelValidationError& error)
{
    OrderedJson raw = OrderedJson::object();
    for (const auto& [key, messages] : error.errors())
        raw[key] = messages;
    return LaravelValidationError(error.message(), mapEcomanagerValidationErrors(Json(std::move(raw))));
}

QCoro::Task<> sendEcomanagerOrder(Order order, Json payload, std::string failedText)
{
    SingleHandover steps;
    steps.courier = "ecomanager";
    steps.order = std::move(order);
    steps.heldBy = ecomanagerHeldBy;
    steps.alreadySent = ecomanagerAlreadySent;
    steps.post = [payload, failedText](Order fresh) -> QCoro::Task<Json> {
        const Json body = ecomanagerRequest({{fresh.id, payload}});
        const EcomanagerResults results = co_await postEcomanager(fresh.storeId, body, deliveryTimeouts().single);
        if (!results.failures.empty())
            throw CourierFieldRefusal(ecomanagerFailureError(results.failures.front(), failedText));
        for (const auto& entry : results.successes)
            if (ecomanagerEntryId(entry) == fresh.id)
                co_return entry;
        // Named nowhere: the order may or may not be at Ecomanager.
        throw DeliveryError("Ecomanager answer does not name the order");
    };
    steps.parcelIdOf = [](const Json&) { return std::optional<std::string>(""); };
    steps.record = [](const Order&, const Json&) -> QCoro::Task<> { co_return; };
    co_await handoverGuard().handOver(std::move(steps));
}

QCoro::Task<BulkHandoverResult> sendEcomanagerOrders(std::string storeId, std::vector<Order> orders,
                                                     std::vector<Json> payloads)
{
    BulkHandover steps = delivery_detail::itemsBulkHandover(
        "ecomanager", std::move(orders), std::move(payloads), ecomanagerHeldBy, ecomanagerAlreadySent,
        [storeId](delivery_detail::ChosenItems chosen) { return postEcomanagerOrders(storeId, std::move(chosen)); });
    steps.referenceOf = ecomanagerEntryId;
    steps.parcelIdOf = [](const Json&) { return std::optional<std::string>(""); };
    steps.record = [](const Order&, const Json&) -> QCoro::Task<> { co_return; };
    co_return co_await handoverGuard().handOverMany(std::move(steps));
}

}  // namespace selvo
