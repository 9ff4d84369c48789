#include "selvo/delivery/noest/noest_service.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/http_client.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

DeliveryAlreadySent noestAlreadySent(const Order& order, const std::string& tracking)
{
    return DeliveryAlreadySent("Noest", order.id, tracking);
}

// "Error!: " + the answer's message when its "success" is not true.
void throwUnlessNoestSuccess(const Json& answer)
{
    if (answer["success"].isBool() && answer["success"]->get<bool>())
        return;
    const Json message = answer["message"];
    throw DeliveryRefusal("Error!: " + (message.isString() ? message->get<std::string>() : message.dump()));
}

}  // namespace

std::unique_ptr<HttpClient> makeNoestClient(QString baseUrl)
{
    if (baseUrl.isEmpty())
        baseUrl = QString::fromUtf8(kNoestApiBaseUrl.data(), qsizetype(kNoestApiBaseUrl.size()));
    while (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);
    auto client = std::make_unique<HttpClient>(baseUrl);
    client->setHeader("Accept", "application/json");
    return client;
}

bool isAllowedNoestBase(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

void NoestDeliveryService::requireSecureBase() const
{
    if (!isAllowedNoestBase(client().baseUrl()))
        throw DeliveryStateError("Noest is reached only over https");
}

QCoro::Task<NoestOrderResponse> NoestDeliveryService::send(Order order, NoestOrderCreateRequest request,
                                                           bool confirmUnknown)
{
    requireSecureBase();
    OrderedJson body = *request.toJson();
    body["api_token"] = integration().token;
    body["user_guid"] = integration().guid;
    SingleHandover steps = courierHandover(*this, "noest", std::move(order), confirmUnknown, heldWhenFilled(noestTrackingId));
    steps.alreadySent = noestAlreadySent;
    steps.post = postOnce(client(), QStringLiteral("/api/public/create/order"), Json(std::move(body)), [](Json answer) {
        if (!answer.isObject())
            throw DeliveryError("Noest: unexpected response format");
        throwUnlessNoestSuccess(answer);
        return answer;
    });
    steps.parcelIdOf = filledMember("tracking");
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return NoestOrderResponse{textMember(done.answer, "tracking").value_or("")};
}

QCoro::Task<> NoestDeliveryService::remove(Order order)
{
    const auto tracking = noestTrackingId(order);
    if (!hasText(tracking))
        throw DeliveryNotLinked("Noest", "Order " + order.id + " has no Noest tracking ID");
    requireSecureBase();
    const Json body = Json::object(
        {{"api_token", integration().token}, {"user_guid", integration().guid}, {"tracking", *tracking}});
    auto posting = postCourierJson(client(), QStringLiteral("/api/public/delete/order"), body, deliveryTimeouts().single);
    const Json answer = co_await std::move(posting);
    throwUnlessNoestSuccess(answer);
}

QCoro::Task<> NoestDeliveryService::detach(Order order)
{
    if (!hasText(noestTrackingId(order)))
        throw DeliveryNotLinked("Noest", "Order " + order.id + " has no Noest tracking ID");
    auto cancelling = cancelThenDetach(std::move(order), [this](const Order& fresh) { return remove(fresh); });
    co_await std::move(cancelling);
}

QUrl NoestDeliveryService::getLabelUri(const Order& order) const
{
    const auto tracking = noestTrackingId(order);
    if (!hasText(tracking))
        throw DeliveryNotLinked("Noest", "Order " + order.id + " has no Noest tracking ID");
    requireSecureBase();
    return QUrl(client().baseUrl() + QStringLiteral("/api/public/get/order/label?api_token=")
                + QString::fromStdString(integration().token) + QStringLiteral("&tracking=")
                + QString::fromStdString(*tracking));
}

}  // namespace selvo
