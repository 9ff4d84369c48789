#include "selvo/delivery/zimou/zimou_service.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/selvo.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

Json zimouList(const HttpResponse& response)
{
    const Json data = response.json()["data"];
    if (!data.isArray())
        throw JsonReadError("data is not a list");
    return data;
}

DeliveryAlreadySent zimouAlreadySent(const Order& order, const std::string& tracking)
{
    return DeliveryAlreadySent("Zimou Express", order.id, tracking);
}

std::vector<Json> zimouRows(const Json& data, const char* key)
{
    std::vector<Json> rows;
    const Json list = data[key];
    if (list.isArray())
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).isObject())
                rows.push_back(list.at(i));
    return rows;
}

QCoro::Task<BulkAnswer> postZimouPackages(std::string storeId, delivery_detail::ChosenItems chosen)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& item : chosen)
        list.push_back(*item.second);
    const QString path = delivery_detail::courierPath(storeId, "zimou", "sendMany");
    const Json body(OrderedJson{{"packages", std::move(list)}});
    const Json answer = co_await delivery_detail::postCourierJson(sv.client, path, body, deliveryTimeouts().bulk(chosen.size()));
    const Json data = answer["data"];
    if (!data.isObject())
        throw JsonReadError("Zimou answer: data is not an object");
    co_return BulkAnswer{zimouRows(data, "created"), zimouRows(data, "failed"), {}};
}

}  // namespace

QCoro::Task<std::vector<ZimouState>> loadZimouStates(std::string storeId)
{
    const QString path = delivery_detail::courierPath(storeId, "zimou", "states");
    const HttpResponse response = co_await sv.client.get(path);
    const Json data = zimouList(response);
    std::vector<ZimouState> states;
    for (std::size_t i = 0; i < data.size(); ++i)
        states.push_back(ZimouState::fromJson(data.at(i)));
    co_return states;
}

QCoro::Task<std::vector<ZimouCity>> loadZimouCities(std::string storeId, std::int64_t wilayaId)
{
    const QString path = delivery_detail::courierPath(storeId, "zimou", "cities");
    QueryPairs query;
    query.push_back({QStringLiteral("wilayaId"), QString::number(wilayaId)});
    const HttpResponse response = co_await sv.client.get(path, query);
    const Json data = zimouList(response);
    std::vector<ZimouCity> cities;
    for (std::size_t i = 0; i < data.size(); ++i)
        cities.push_back(ZimouCity::fromJson(data.at(i)));
    co_return cities;
}

QCoro::Task<> writeZimouMark(Order fresh, std::string tracking)
{
    HttpRequest request;
    request.method = "PATCH";
    request.path = QStringLiteral("/stores/") + pathSegment(QString::fromStdString(fresh.storeId))
                   + QStringLiteral("/orders/") + pathSegment(QString::fromStdString(fresh.id));
    const Json metadata = zimouMarkedMetadata(fresh.metadata.json(), zimouMark(tracking, QDateTime::currentDateTime()));
    request.json = Json::object({{"metadata", metadata}});
    request.timeout = deliveryTimeouts().single;
    co_await sv.client.send(std::move(request));
}

QCoro::Task<Json> sendZimouParcel(Order order, Json body)
{
    SingleHandover steps;
    steps.courier = "zimou";
    steps.order = std::move(order);
    steps.heldBy = zimouHeldBy;
    steps.alreadySent = zimouAlreadySent;
    steps.post = [body](const Order& fresh) -> QCoro::Task<Json> {
        const QString path = delivery_detail::courierPath(fresh.storeId, "zimou", "send");
        const Json answer = co_await delivery_detail::postCourierJson(sv.client, path, body, deliveryTimeouts().single);
        co_return answer.isObject() ? answer : Json::object();
    };
    // Any accepted answer is the parcel; its tracking when it names one.
    steps.parcelIdOf = [](const Json& answer) -> std::optional<std::string> {
        if (auto tracking = zimouTrackingOf(answer))
            return tracking;
        return zimouTrackingOf(answer["data"]).value_or("");
    };
    steps.record = [](const Order& fresh, const Json& answer) -> QCoro::Task<> {
        auto tracking = zimouTrackingOf(answer);
        if (!tracking)
            tracking = zimouTrackingOf(answer["data"]);
        co_await writeZimouMark(fresh, tracking.value_or(""));
    };
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return done.answer;
}

QCoro::Task<BulkHandoverResult> sendZimouPackages(std::string storeId, std::vector<Order> orders,
                                                  std::vector<Json> packages)
{
    BulkHandover steps = delivery_detail::itemsBulkHandover(
        "zimou", std::move(orders), std::move(packages), zimouHeldBy, zimouAlreadySent,
        [storeId](delivery_detail::ChosenItems chosen) { return postZimouPackages(storeId, std::move(chosen)); });
    steps.referenceOf = [](const Json& row) { return zimouText(row, "order_id"); };
    steps.parcelIdOf = zimouTrackingOf;
    steps.record = [](const Order& fresh, const Json& row) -> QCoro::Task<> {
        co_await writeZimouMark(fresh, zimouTrackingOf(row).value_or(""));
    };
    co_return co_await handoverGuard().handOverMany(std::move(steps));
}

std::optional<int> zimouDirectWilaya(const Order& order)
{
    if (!order.shippingState)
        return std::nullopt;
    bool ok = false;
    const int code = QString::fromStdString(*order.shippingState).trimmed().toInt(&ok);
    if (!ok || code < 1 || code > 58)
        return std::nullopt;
    return code;
}

Json zimouDirectBody(const Order& order, int wilaya, const QString& noName)
{
    std::string first = noName.toStdString();
    std::string last;
    if (order.customerName) {
        const QStringList parts = QString::fromStdString(*order.customerName).split(QLatin1Char(' '));
        first = parts.first().toStdString();
        last = parts.last().toStdString();
    }
    std::string products;
    for (const OrderItem& item : order.items) {
        if (!products.empty())
            products += ", ";
        products += item.productName;
    }
    OrderedJson body = OrderedJson::object();
    body["type"] = 1;
    body["name"] = order.id;
    body["client_last_name"] = last;
    body["client_first_name"] = first;
    body["client_phone"] = order.customerPhone ? OrderedJson(*order.customerPhone) : OrderedJson(nullptr);
    body["client_phone2"] = "";
    body["client_address"] = order.shippingAddress.value_or("");
    body["destination_id"] = wilaya;
    body["product"] = products;
    body["quantity"] = order.items.size();
    body["price"] = order.total.toInt64();
    body["freeshipping"] = 0;
    body["price_in_wilaya"] = 0;
    body["price_out_wilaya"] = 0;
    body["weight"] = 1;
    body["length"] = 10;
    body["width"] = 10;
    body["height"] = 10;
    return Json(std::move(body));
}

std::optional<std::string> zimouHeldBy(const Order& order)
{
    const auto mark = sentMark(order, courier::zimou);
    if (!mark)
        return std::nullopt;
    return zimouText(*mark, "tracking_id").value_or("sent");
}

std::optional<std::string> zimouText(const Json& entry, std::string_view key)
{
    const Json value = entry[key];
    std::string text;
    if (value.isString())
        text = value->get<std::string>();
    else if (value.isNumber())
        text = value->dump();
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> zimouTrackingOf(const Json& entry)
{
    for (const char* key : {"tracking_id", "id", "tracking_code"})
        if (auto text = zimouText(entry, key))
            return text;
    return std::nullopt;
}

std::string zimouSentAt(const QDateTime& local)
{
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

Json zimouMark(const std::string& tracking, const QDateTime& now)
{
    return Json(OrderedJson{
        {"status", "sent"}, {"tracking_id", tracking}, {"tracking_code", tracking}, {"sent_at", zimouSentAt(now)}});
}

Json zimouMarkedMetadata(const Json& metadata, const Json& mark)
{
    return (metadata.isObject() ? metadata : Json::object()).with("zimou", mark);
}

}  // namespace selvo
