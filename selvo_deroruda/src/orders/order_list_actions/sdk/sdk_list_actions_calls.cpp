// The list actions' requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo/orders/order_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

namespace {

QCoro::Task<Json> postPaymentCheckout(QString orderId)
{
    const QString path = QStringLiteral("/orders/") + pathSegment(orderId) + QStringLiteral("/payment/checkout");
    Json body = Json::object();
    const HttpResponse response = co_await sv.client.post(path, std::move(body));
    co_return response.json();
}

QCoro::Task<> postCustomerBlock(QString storeId, Json body)
{
    const QString path =
        QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/integrations/security/block");
    co_await sv.client.post(path, std::move(body));
}

}  // namespace

ListActionsCallsRef sdkListActionsCalls()
{
    auto calls = std::make_shared<ListActionsCalls>();
    calls->removeOrder = [](QString orderId) { return sv.orders.remove(std::move(orderId)); };
    calls->findOrder = [](QString orderId) { return sv.orders.find(std::move(orderId)); };
    calls->updateOrder = [](OrderUpdate update, QString orderId) {
        return sv.orders.update(std::move(update), std::move(orderId));
    };
    calls->assignOrder = [](QString memberId, QString orderId, QString storeId) {
        return sv.orders.assign(std::move(memberId), std::move(orderId), std::move(storeId));
    };
    calls->assignOrders = [](QString memberId, std::vector<QString> orderIds, QString storeId) {
        return sv.orders.assignMany(std::move(memberId), std::move(orderIds), std::move(storeId));
    };
    calls->dispatchOrders = [](std::vector<QString> orderIds, QString storeId, OrdersDispatchStrategy strategy) {
        return sv.orders.dispatch(std::move(orderIds), std::move(storeId), std::move(strategy));
    };
    calls->paymentCheckout = &postPaymentCheckout;
    calls->sendMetaPixelEvents = [](MetaPixelEvent event, std::vector<QString> orderIds, QString storeId) {
        return sv.actions.sendEventsToMetaPixel(event, std::move(orderIds), std::move(storeId));
    };
    calls->sendTiktokPixelEvents = [](TiktokPixelEvent event, std::vector<QString> orderIds, QString storeId) {
        return sv.actions.sendEventsToTiktokPixel(event, std::move(orderIds), std::move(storeId));
    };
    calls->sendMetaPixelEvent = [](MetaPixelEvent event, QString orderId, QString storeId) {
        return sv.actions.sendEventToMetaPixel(event, std::move(orderId), std::move(storeId));
    };
    calls->sendTiktokPixelEvent = [](TiktokPixelEvent event, QString orderId, QString storeId) {
        return sv.actions.sendEventToTiktokPixel(event, std::move(orderId), std::move(storeId));
    };
    calls->blockCustomer = &postCustomerBlock;
    return calls;
}

}  // namespace selvo::ui
