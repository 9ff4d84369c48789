#include "selvo/orders/order_repository.h"

#include "selvo/core/model/model_impl.h"
#include "selvo/core/repository/model_repository_impl.h"
#include "selvo/core/validation_exception.h"

#include <nlohmann/json.hpp>

namespace selvo {

template class ModelRepository<Order, OrderCreate, OrderUpdate>;

namespace {

OrderedJson texts(const std::vector<QString>& values)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& value : values)
        out.push_back(value.toStdString());
    return out;
}

OrderedJson idList(const std::vector<QString>& ids) { return texts(ids); }

void putText(OrderedJson& out, const char* key, const std::optional<QString>& value)
{
    if (value)
        out[key] = value->toStdString();
}

std::optional<Number> pricingNumber(simdjson::dom::element pricing, const char* key)
{
    simdjson::dom::element value;
    if (pricing[key].get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    const model::Where where{nullptr, key};
    return model::readNumber(value, where);
}

Number requiredPricingNumber(simdjson::dom::element pricing, const char* key)
{
    if (auto number = pricingNumber(pricing, key))
        return *number;
    throw JsonReadError(std::string("OrderPricing.") + key + ": expected a number");
}

}  // namespace

OrderRepository::OrderRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("orders")) {}

Json OrderRepository::listFilterParams(const OrderListFilters& f)
{
    OrderedJson out = OrderedJson::object();
    out["store_id"] = f.storeId ? OrderedJson(f.storeId->toStdString()) : OrderedJson();
    if (!f.status.empty()) {
        OrderedJson statuses = OrderedJson::array();
        for (const auto status : f.status)
            statuses.push_back(std::string(wireString(status)));
        out["status"] = std::move(statuses);
    }
    if (!f.tags.empty())
        out["tags"] = texts(f.tags);
    if (f.createdBefore)
        out["created_before"] = f.createdBefore->toIso8601();
    if (f.createdAfter)
        out["created_after"] = f.createdAfter->toIso8601();
    putText(out, "q", f.q);
    putText(out, "confirmer", f.confirmer);
    if (!f.products.empty())
        out["products"] = texts(f.products);
    putText(out, "shippingState", f.shippingState);
    putText(out, "shippingCity", f.shippingCity);
    putText(out, "deliveryService", f.deliveryService);
    if (f.deliveryStatus)
        out["deliveryStatus"] = std::string(wireString(*f.deliveryStatus));
    if (f.paymentStatus)
        out["paymentStatus"] = std::string(wireString(*f.paymentStatus));
    putText(out, "source", f.source);
    return Json(std::move(out));
}

QCoro::Task<ListResponse<Order>> OrderRepository::list(int page, std::optional<int> limit, Json params,
                                                       OrderListFilters filters)
{
    co_return co_await ModelListMixin::list(page, limit, withParams(listFilterParams(filters), params));
}

QCoro::Task<QByteArray> OrderRepository::postMapping422(QString path, Json body)
{
    try {
        const HttpResponse response = co_await client().post(std::move(path), std::move(body));
        co_return response.body;
    } catch (...) {
        rethrowWriteError();
    }
}

QCoro::Task<OrderPricing> OrderRepository::calculate(std::vector<OrderItem> items, QString shippingAddress,
                                                     std::optional<QString> shippingCountry, QString shippingState,
                                                     ShippingType shippingType, QString storeId)
{
    OrderedJson body = {{"storeId", storeId.toStdString()}};
    OrderedJson lines = OrderedJson::array();
    for (const auto& item : items) {
        lines.push_back({{"productId", item.productId},
                         {"quantity", model::toOrderedJson(item.quantity)},
                         {"variantPath", model::toOrderedJson(item.variantPath)},
                         {"offerCode", model::toOrderedJson(item.offerCode)},
                         {"addons", model::toOrderedJson(item.addons)},
                         {"price", model::toOrderedJson(item.price)},
                         {"discount", model::toOrderedJson(item.discount)}});
    }
    body["items"] = std::move(lines);
    body["shippingState"] = shippingState.toStdString();
    if (shippingCountry)
        body["shippingCountry"] = shippingCountry->toStdString();
    body["shippingType"] = std::string(wireString(shippingType));
    body["shippingAddress"] = shippingAddress.toStdString();
    const QByteArray answer = co_await postMapping422(QString::fromLatin1("/orders/calculate"), Json(std::move(body)));
    co_return withParsedJson(answer, [](simdjson::dom::element root) {
        simdjson::dom::element pricing;
        if (root["pricing"].get(pricing) != simdjson::SUCCESS || !pricing.is_object())
            throw JsonReadError("OrderPricing: expected a pricing object");
        return OrderPricing{requiredPricingNumber(pricing, "subtotal"), pricingNumber(pricing, "shippingPrice"),
                            requiredPricingNumber(pricing, "calculatedTotal")};
    });
}

QCoro::Task<Order> OrderRepository::assign(QString memberId, QString orderId, QString storeId)
{
    // Bodies are built before co_await: GCC 12 mishandles initializer lists inside it.
    Json body = Json(OrderedJson{{"orderId", orderId.toStdString()}, {"memberId", memberId.toStdString()}, {"storeId", storeId.toStdString()}});
    const QByteArray answer = co_await postMapping422(QString::fromLatin1("/orders/assign"), std::move(body));
    co_return modelFromBytes(answer);
}

QCoro::Task<Json> OrderRepository::assignMany(QString memberId, std::vector<QString> orderIds, QString storeId)
{
    Json body = Json(OrderedJson{{"orderIds", idList(orderIds)}, {"memberId", memberId.toStdString()}, {"storeId", storeId.toStdString()}});
    const QByteArray answer = co_await postMapping422(QString::fromLatin1("/orders/assignMany"), std::move(body));
    const Json result = Json::parse(answer.toStdString());
    if (!result.isObject())
        throw JsonReadError("assignMany: expected an object");
    co_return result;
}

QCoro::Task<Json> OrderRepository::dispatch(std::vector<QString> orderIds, QString storeId,
                                           OrdersDispatchStrategy strategy)
{
    QString path = QString::fromLatin1("/stores/") + pathSegment(storeId) + QString::fromLatin1("/integrations/dispatcher/dispatch");
    Json body = Json(OrderedJson{{"orderIds", idList(orderIds)}, {"strategy", strategy.toJson().value()}});
    const QByteArray answer = co_await postMapping422(std::move(path), std::move(body));
    const Json result = Json::parse(answer.toStdString());
    if (!result.isObject())
        throw JsonReadError("dispatch: expected an object");
    co_return result;
}

}  // namespace selvo
