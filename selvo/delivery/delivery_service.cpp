#include "selvo/delivery/delivery_service.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/orders/order_repository.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

std::string signedInUserIdForDelivery()
{
    const auto& auth = sv.users->auth();
    if (!auth)
        throw SelvoError("No signed-in user: the hand-over cannot be recorded");
    return auth->user.id;
}

}  // namespace

JsonMap metadataWithHistoryEntry(const Order& order, std::string_view member, const Json& value,
                                 const std::string& message, const std::string& code, const std::string& userId)
{
    const Json history = order.metadata["history"];
    if (!history.isNull() && !history.isArray())
        throw JsonReadError("Order.metadata.history: expected a list");
    OrderedJson entry = OrderedJson::object();
    entry["status"] = std::string(wireString(order.status));
    entry["deliveryStatus"] = std::string(wireString(order.deliveryStatus));
    entry["paymentStatus"] = std::string(wireString(order.paymentStatus));
    entry["createdAt"] = DateTime::nowLocal().toIso8601();
    entry["message"] = message;
    entry["code"] = code;
    entry["userId"] = userId;
    OrderedJson entries = OrderedJson::array();
    entries.push_back(std::move(entry));
    if (history.isArray())
        for (const auto& item : *history)
            entries.push_back(item);
    return order.metadata.with(member, value).with("history", Json(std::move(entries)));
}

QCoro::Task<Order> readOrderAgain(std::string orderId)
{
    const QString path = QStringLiteral("/orders/") + pathSegment(QString::fromStdString(orderId));
    const HttpResponse response = co_await sv.client.get(path);
    co_return parseModel<Order>(std::string_view(response.body.constData(), static_cast<size_t>(response.body.size())));
}

DeliveryTimeouts& deliveryTimeouts()
{
    static DeliveryTimeouts timeouts;
    return timeouts;
}

OrderUpdate attachUpdate(const Order& order, std::string_view service, const Json& payload, const std::string& userId)
{
    const std::string name(service);
    const Json delivery = Json::object({{"status", "pending"}, {"service", name}, {"payload", payload}});
    return OrderUpdate{
        .storeId = order.storeId,
        .deliveryStatus = DeliveryStatus::pending,
        .metadata = metadataWithHistoryEntry(order, "delivery", delivery, "order sent to delivery service " + name,
                                             "order.attach:" + name, userId),
    };
}

OrderUpdate detachUpdate(const Order& order, std::string_view service, const std::string& userId)
{
    const std::string name(service);
    return OrderUpdate{
        .storeId = order.storeId,
        .metadata = metadataWithHistoryEntry(order, "delivery", Json(),
                                             "order detached from delivery service " + name, "order.detach:" + name,
                                             userId),
    };
}

QCoro::Task<> DeliveryServiceBase::attach(Order order, Json payload)
{
    OrderUpdate update = attachUpdate(order, name(), payload, signedInUserIdForDelivery());
    const QString id = QString::fromStdString(order.id);
    co_await sv.orders.update(std::move(update), id);
}

QCoro::Task<> DeliveryServiceBase::detach(Order order) { co_await detachRecord(std::move(order)); }

void requireLinkAsRead(const Order& read, const Order& now, std::string_view member)
{
    const auto withoutStatus = [](const Json& link) {
        if (!link.isObject())
            return link;
        OrderedJson out = *link;
        out.erase("status");
        return Json(std::move(out));
    };
    const Json was = read.metadata[member];
    const Json is = now.metadata[member];
    const bool same =
        was.isObject() && is.isObject() ? withoutStatus(was) == withoutStatus(is) : was.isNull() && is.isNull();
    if (!same)
        throw DeliveryLinkChanged(read.id);
}

QCoro::Task<> DeliveryServiceBase::detachRecord(Order order)
{
    const std::string userId = signedInUserIdForDelivery();
    // Built on the order as it stands now, on its write turn: metadata written
    // since the caller's copy was taken (a tag, a note, history) stays.
    OrderWriteTurn turn(order.id);
    co_await turn;
    auto reading = readOrderAgain(order.id);
    const Order fresh = co_await std::move(reading);
    requireLinkAsRead(order, fresh, "delivery");
    OrderUpdate update = detachUpdate(fresh, name(), userId);
    const QString id = QString::fromStdString(fresh.id);
    co_await sv.orders.update(std::move(update), id);
}

QCoro::Task<> DeliveryServiceBase::cancelThenDetach(Order order, CourierCancel cancel)
{
    // Read apart from the write turn: the courier's answer may take long, and a tag
    // or a note meanwhile need not wait for it.
    auto reading = readOrderAgain(order.id);
    const Order fresh = co_await std::move(reading);
    requireLinkAsRead(order, fresh, "delivery");
    auto cancelling = cancel(fresh);
    co_await std::move(cancelling);
    auto detaching = detachRecord(std::move(order));
    co_await std::move(detaching);
}

QCoro::Task<> DeliveryServiceBase::cancelParcelThenDetach(
    Order order, std::function<std::optional<std::string>(const Order&)> parcelIdOf, const char* courier,
    const char* missing, QString path, const char* failure)  // outlives the call: literals
{
    const std::optional<std::string> seen = parcelIdOf(order);
    if (!seen || seen->empty())
        throw DeliveryNotLinked(courier, missing);
    CourierCancel cancel = [this, parcelIdOf, courier, missing, path, failure](const Order& fresh) -> QCoro::Task<> {
        std::optional<std::string> parcelId = parcelIdOf(fresh);
        if (!parcelId || parcelId->empty())
            throw DeliveryNotLinked(courier, missing);
        const Json body = Json::object({{"parcelIds", Json::array({std::move(*parcelId)})}});
        try {
            co_await client().del(path, body);
        } catch (const HttpException& error) {
            qCWarning(deliveryLog) << failure << error.statusCode().value_or(0);
            throw;
        }
    };
    auto cancelling = cancelThenDetach(std::move(order), std::move(cancel));
    co_await std::move(cancelling);
}

}  // namespace selvo
