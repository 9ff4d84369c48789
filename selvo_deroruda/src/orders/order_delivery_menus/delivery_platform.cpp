#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_platform.h"

#include "selvo/delivery/delivery_log.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

#include <QWidget>

namespace selvo::ui {

namespace {

const CourierDescriptor* courierOf(const QWidget* context, std::string_view key)
{
    const CourierRegistry* registry = CourierRegistry::of(context);
    const CourierDescriptor* courier = registry ? registry->find(key) : nullptr;
    if (!courier)
        qCWarning(deliveryLog).noquote() << "No courier registered as" << QString::fromUtf8(key.data(), qsizetype(key.size()));
    return courier;
}

}  // namespace

QCoro::Task<> CourierDialogs::sendOne(QWidget* context, std::string_view key, Order order, Store store)
{
    const CourierDescriptor* courier = courierOf(context, key);
    if (!courier || !courier->sendOne)
        co_return;
    const CourierDescriptor::SendOne send = courier->sendOne;
    auto sending = send(context, std::move(order), std::move(store));
    co_await std::move(sending);
}

QCoro::Task<> CourierDialogs::sendMany(QWidget* context, std::string_view key, std::vector<Order> orders, Store store,
                                       std::function<void()> afterSend)
{
    const CourierDescriptor* courier = courierOf(context, key);
    if (!courier || !courier->sendMany)
        co_return;
    const CourierDescriptor::SendMany send = courier->sendMany;
    auto sending = send(context, std::move(orders), std::move(store), std::move(afterSend));
    co_await std::move(sending);
}

}  // namespace selvo::ui
