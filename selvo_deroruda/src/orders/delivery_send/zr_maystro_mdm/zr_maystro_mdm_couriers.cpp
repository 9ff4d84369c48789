#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"

#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/mdm_express/mdm_express_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

namespace selvo::ui {

namespace {

// An order the courier took carries its id, not empty.
bool holdsId(const std::optional<std::string>& id)
{
    return id && !id->empty();
}

template <typename Service, typename Member>
QCoro::Task<> detachThrough(DeliveryCallsRef calls, std::optional<Member> member, std::string_view key, Order order,
                            std::string storeId)
{
    Service service(connectedMember(member, key), calls->client, std::move(storeId));
    auto detaching = service.detach(std::move(order));
    co_await std::move(detaching);
}

template <typename Service, typename Member>
QCoro::Task<CourierLabel> individualLabel(DeliveryCallsRef calls, std::optional<std::string> number, QString noTracking,
                                          QString noLabel, std::optional<Member> member, std::string_view key,
                                          std::string storeId)
{
    CourierLabel label;
    if (!number || number->empty()) {
        label.missing = std::move(noTracking);
        co_return label;
    }
    Service service(connectedMember(member, key), calls->client, storeId);
    std::vector<std::string> numbers{*number};
    auto asking = service.getIndividualLabels(QString::fromStdString(storeId), std::move(numbers));
    const auto answer = co_await std::move(asking);
    if (!answer.parcelLabelFiles.empty())
        label.url = QUrl(QString::fromStdString(answer.parcelLabelFiles.front().fileUrl));
    else
        label.missing = std::move(noLabel);
    co_return label;
}

// ZR Express and Maystro: the individual label of the order's tracking number,
// with a notice while it loads.
template <typename Service, auto member>
CourierLabels individualLabels(DeliveryCallsRef calls, std::string_view key,
                               std::optional<std::string> (*trackingOf)(const Order&),
                               QString (*noTracking)(const i18n::Translations&))
{
    return {.wait = CourierLabels::Wait::notice,
            .fetch = [calls, key, trackingOf, noTracking](const QWidget* context, Order order, Store store) {
                const auto& texts = storesTexts(context);
                return individualLabel<Service>(calls, trackingOf(order), noTracking(texts),
                                                texts.ordersView().labels().failedToCreateLabelPleaseTry(),
                                                store.integrations.*member, key, store.id);
            }};
}

template <typename Service, auto member>
decltype(CourierDescriptor::unlink) serviceUnlink(DeliveryCallsRef calls, std::string_view key)
{
    return [calls, key](const QWidget*, Order order, Store store) {
        return detachThrough<Service>(calls, store.integrations.*member, key, std::move(order), store.id);
    };
}

// ZR Express: one document of the orders' tracking numbers.
QCoro::Task<CourierLabel> zrexpressLabels(DeliveryCallsRef calls, const QWidget* context, std::vector<Order> orders,
                                          std::optional<Store> store)
{
    const QString noNumbers = storesTexts(context).ordersView().noTrackingNumbersForPrinting();
    CourierLabel label;
    const std::vector<std::string> numbers = labelNumbers(orders, zrexpressTrackingNumber);
    if (numbers.empty() || !store || !store->integrations.zrexpress) {
        label.missing = noNumbers;
        label.notice = true;
        co_return label;
    }
    ZrexpressDeliveryService service(*store->integrations.zrexpress, calls->client, store->id);
    const ZrexpressLabelsResponse answer = co_await service.getLabels(QString::fromStdString(store->id), numbers);
    label.url = QUrl(QString::fromStdString(answer.fileUrl));
    co_return label;
}

// The texts of a cancel that asks "Cancel sending" and names the courier.
CourierUnlinkTexts cancelSendingTexts(const i18n::Translations& t, QString title, QString warning, QString success,
                                      QString named)
{
    return {.title = std::move(title),
            .warning = std::move(warning),
            .submit = t.ordersView().deliveryServices().cancelSending(),
            .success = std::move(success),
            .named = std::move(named)};
}

}  // namespace

CourierDescriptor zrexpressCourier(DeliveryCallsRef calls)
{
    CourierLabels labels = individualLabels<ZrexpressDeliveryService, &StoreIntegrations::zrexpress>(
        calls, courier::zrexpress, zrexpressTrackingNumber,
        [](const i18n::Translations& t) { return t.ordersView().labels().noTrackingNumberForThisOrder(); });
    labels.fetchMany = [calls](const QWidget* context, std::vector<Order> orders, std::optional<Store> store) {
        return zrexpressLabels(calls, context, std::move(orders), std::move(store));
    };
    // The logos without a brand colour take the text colour (they read in dark mode too).
    return {.key = std::string(courier::zrexpress),
            .name = QStringLiteral("ZR Express"),
            .logo = {.mark = QStringLiteral("zrexpress")},
            .sendOne = sendDialog(showSendToZrexpressDialog, calls),
            .sendMany = bulkDialog(showBulkSendToZrexpressDialog, calls),
            .labels = std::move(labels),
            .unlink = serviceUnlink<ZrexpressDeliveryService, &StoreIntegrations::zrexpress>(calls, courier::zrexpress),
            .unlinkTexts = [](const i18n::Translations& t) {
                const auto& ds = t.ordersView().deliveryServices();
                return cancelSendingTexts(t, t.ordersView().cancelLinkWithZrExpress2(),
                                          ds.cancellingLinkWillPermanentlyDeleteOrder(),
                                          ds.zrExpressLinkCancelledSuccessfully(), QStringLiteral("ZR Express"));
            },
            .orderMark = {.place = 8, .linked = [](const Order& o) { return holdsId(zrexpressParcelId(o)); }},
            .menus = zrexpressMenus()};
}

CourierDescriptor maystroCourier(DeliveryCallsRef calls)
{
    return {.key = std::string(courier::maystroDelivery),
            .name = QStringLiteral("Maystro Delivery"),
            .logo = {.mark = QStringLiteral("maystro")},
            .sendOne = sendDialog(showSendToMaystroDialog, calls),
            .sendMany = bulkDialog(showBulkSendToMaystroDialog, calls),
            .labels = individualLabels<MaystroDeliveryService, &StoreIntegrations::maystroDelivery>(
                calls, courier::maystroDelivery, maystroTrackingNumber,
                [](const i18n::Translations& t) { return t.ordersView().deliveryMenus().maystroNoTracking(); }),
            .unlink = serviceUnlink<MaystroDeliveryService, &StoreIntegrations::maystroDelivery>(calls, courier::maystroDelivery),
            .unlinkTexts = [](const i18n::Translations& t) {
                const auto& ds = t.ordersView().deliveryServices();
                return cancelSendingTexts(t, ds.cancelLinkWithMaystro(), ds.cancellingLinkWillRemoveOrderFrom(),
                                          ds.maystroLinkCancelledSuccessfully(), QStringLiteral("Maystro"));
            },
            .orderMark = {.place = 9,
                          .linked = [](const Order& o) { return holdsId(maystroDeliveryOrderId(o)); }},
            .menus = maystroMenus()};
}

CourierDescriptor mdmExpressCourier(DeliveryCallsRef calls)
{
    return {.key = std::string(courier::mdmExpress),
            .name = QStringLiteral("MDM Express"),
            .logo = {},
            .sendOne = sendDialog(showSendToMdmExpressDialog, calls),
            .sendMany = [calls](QWidget* context, std::vector<Order> orders, Store store,
                                std::function<void()> afterSend) {
                return showBulkSendToMdmExpressDialog(context, std::move(afterSend), std::move(orders), std::move(store),
                                                      calls);
            },
            // MDM Express only removes the link.
            .unlink = serviceUnlink<MdmExpressDeliveryService, &StoreIntegrations::mdmExpress>(calls, courier::mdmExpress),
            .unlinkTexts = [](const i18n::Translations& t) {
                const auto& ds = t.ordersView().deliveryServices();
                return cancelSendingTexts(t, ds.cancelLinkWithMdmExpress2(), ds.thisRemovesMdmTrackingFromOrder(),
                                          ds.mdmExpressLinkCleared(), QStringLiteral("MDM Express"));
            },
            .menus = mdmExpressMenus()};
}

}  // namespace selvo::ui
