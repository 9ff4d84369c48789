#include "selvo_deroruda/src/orders/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/procolis/procolis_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/procolis_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"

namespace selvo::ui {

namespace {

// Noest tells a refusal and an HTTP failure as notices; a store without Noest
// and anything else stay in the confirmation.
std::optional<Wording> noestUnlinkFailure(const std::exception_ptr& failure)
{
    const Wording why = deliveryFailureWording(failure, QStringLiteral(", "));
    try {
        std::rethrow_exception(failure);
    } catch (const CourierNotConnected&) {
        return std::nullopt;
    } catch (const SelvoValidationException&) {
        return Wording([why](const i18n::Translations& t) {
            return t.g().labelled(t.app().orders().dialogs().noest().error(), why.in(t));
        });
    } catch (const HttpException& e) {
        if (e.kind() != HttpException::Kind::BadResponse && !*e.what())
            return Wording([](const i18n::Translations& t) { return t.app().orders().dialogs().noest().unknownError(); });
        return why;
    } catch (...) {
        return std::nullopt;
    }
}

// Removes the order's Ecomanager link as the signed-in user, on the order as it
// stands now: metadata written since the row drew it (a tag, a note) stays.
QCoro::Task<> unlinkEcomanager(DeliveryCallsRef calls, Order order, std::string message)
{
    const std::optional<std::string> userId = calls->signedInUserId();
    if (!userId)
        throw SelvoError("No signed-in user");
    const QString id = QString::fromStdString(order.id);
    OrderWriteTurn turn(order.id);
    co_await turn;
    auto finding = calls->findOrder(id);
    const Order fresh = co_await std::move(finding);
    requireLinkAsRead(order, fresh, ecomanagerKey);
    OrderUpdate update = ecomanagerUnlinkUpdate(fresh, message, *userId);
    auto updating = calls->updateOrder(std::move(update), id);
    co_await std::move(updating);
}

}  // namespace

// Procolis, Noest and OrderDZ send one order at a time.
CourierDescriptor procolisCourier(DeliveryCallsRef calls)
{
    return {.key = std::string(courier::procolis),
            .name = QStringLiteral("Procolis"),
            .logo = {.mark = QStringLiteral("procolis"), .brand = QColor(0x15, 0x65, 0xC0)},
            .sendOne = sendDialog(showSendToProcolisDialog, calls),
            .filter = {.place = 3,
                       .chip = QColor(0x60, 0x7D, 0x8B),
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().procolis();
                       }},
            .unlink = [calls](const QWidget*, Order order, Store store) -> QCoro::Task<> {
                ProcolisDeliveryService service(connectedMember(store.integrations.procolis, courier::procolis),
                                                calls->client);
                auto detaching = service.detach(std::move(order));
                co_await std::move(detaching);
            },
            .unlinkTexts = [](const i18n::Translations& t) {
                return confirmCancelTexts(t, t.ordersView().cancelLinkWithProcolis2());
            },
            .fees = courierFees(
                1, [](const StoreIntegrations& i) { return i.procolis.has_value(); }, [calls](const Store& s) {
                    return ProcolisDeliveryIntegrationApi(connectedMember(s.integrations.procolis, courier::procolis), s.id,
                                                          calls->client);
                }),
            .orderMark = {.place = 2, .linked = [](const Order& o) { return procolisData(o).has_value(); }, .named = true},
            .menus = procolisMenus()};
}

CourierDescriptor noestCourier()
{
    return {.key = std::string(courier::noest),
            .name = QStringLiteral("Noest"),
            .logo = {.mark = QStringLiteral("noest"), .brand = QColor(0x6A, 0x1B, 0x9A)},
            .sendOne = showSendToNoestDialog,
            .filter = {.place = 4,
                       .chip = QColor(0x21, 0x96, 0xF3),
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().noest();
                       }},
            // The label address carries the store's token: never logged.
            .labels = {.external = false,
                       .quiet = true,
                       .fetch = [](const QWidget*, Order order, Store store) -> QCoro::Task<CourierLabel> {
                           const std::shared_ptr<HttpClient> client = makeNoestClient(noestDialogBaseUrl());
                           const NoestDeliveryService service(connectedMember(store.integrations.noest, courier::noest),
                                                              *client);
                           CourierLabel label;
                           if (noestTrackingId(order))
                               label.url = service.getLabelUri(order);
                           co_return label;
                       }},
            .unlink = [](const QWidget*, Order order, Store store) -> QCoro::Task<> {
                const std::shared_ptr<HttpClient> client = makeNoestClient(noestDialogBaseUrl());
                NoestDeliveryService service(connectedMember(store.integrations.noest, courier::noest), *client);
                auto detaching = service.detach(std::move(order));
                co_await std::move(detaching);
            },
            .unlinkTexts = [](const i18n::Translations& t) -> CourierUnlinkTexts {
                const auto& ds = t.ordersView().deliveryServices();
                return {.title = t.ordersView().cancelLinkWithNoest2(),
                        .warning = ds.cancellingLinkWillPermanentlyDeleteOrder3(),
                        .success = ds.noestLinkCancelledSuccessfully(),
                        .failed = noestUnlinkFailure};
            },
            .orderMark = {.place = 4, .linked = [](const Order& o) { return noestData(o).has_value(); }, .named = true},
            .menus = noestMenus()};
}

CourierDescriptor orderdzCourier()
{
    return {.key = std::string(orderdzKey),
            .name = QStringLiteral("OrderDZ"),
            .logo = {.mark = QStringLiteral("orderdz"), .brand = QColor(0x00, 0x83, 0x8F)},
            .sendOne = showSendToOrderdzDialog,
            // An order it took carries its "orderdz" member.
            .filter = {.place = 5,
                       .chip = QColor(0x21, 0x96, 0xF3),
                       .ownMark = true,
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().orderDZ();
                       }},
            .orderMark = {.place = 5,
                          .linked = [](const Order& o) {
                              return o.metadata.contains(orderdzKey) && !o.metadata[orderdzKey].isNull();
                          },
                          .named = true},
            .menus = orderdzMenus()};
}

CourierDescriptor zimouCourier()
{
    return {.key = std::string(courier::zimou),
            .name = QStringLiteral("Zimou Express"),
            .logo = {.glyph = 58078},
            .sendOne = showSendToZimouExpressDialog,
            .sendMany = bulkDialog(showBulkSendToZimouExpressDialog),
            .orderMark = {.place = 7,
                          .linked = [](const Order& o) { return zimouData(o).has_value(); },
                          .text = QStringLiteral("🚚")},
            .menus = zimouMenus()};
}

CourierDescriptor ecomanagerCourier(DeliveryCallsRef calls)
{
    // Ecomanager has no picture of its own: Ecotrack's, in its orange.
    return {.key = std::string(ecomanagerKey),
            .name = QStringLiteral("Ecomanager"),
            .logo = {.mark = QStringLiteral("ecotrack"), .brand = QColor(0xFF, 0x98, 0x00)},
            .sendOne = showSendToEcomanagerDialog,
            .sendMany = bulkDialog(showBulkSendToEcomanagerDialog),
            // Its cancel is an order update of its own, its success text the history entry.
            .unlink = [calls](const QWidget* context, Order order, Store) {
                const auto& ds = RootScope::translationsOf(context).ordersView().deliveryServices();
                return unlinkEcomanager(calls, std::move(order), ds.ecomanagerLinkCancelledSuccessfully().toStdString());
            },
            .unlinkTexts = [](const i18n::Translations& t) -> CourierUnlinkTexts {
                const auto& ds = t.ordersView().deliveryServices();
                return {.title = ds.cancelEcomanagerLink(),
                        .warning = ds.ecomanagerLinkDataWillBeRemoved(),
                        .submit = ds.cancelLink(),
                        .success = ds.ecomanagerLinkCancelledSuccessfully(),
                        // Every failure is a notice, even a store without Ecomanager.
                        .failed = [](const std::exception_ptr& failure) {
                            return std::optional<Wording>([why = deliveryFailureWording(failure, QStringLiteral(", "))](
                                                              const i18n::Translations& in) {
                                return i18n::fillTokens(in.ordersView().deliveryServices().errorCancellingLink(),
                                                        {{u"error", why.in(in)}});
                            });
                        }};
            },
            .orderMark = {.place = 6, .linked = [](const Order& o) { return ecomanagerData(o).has_value(); }},
            .menus = ecomanagerMenus()};
}

OrderUpdate ecomanagerUnlinkUpdate(const Order& order, const std::string& message, const std::string& userId)
{
    OrderUpdate update;
    update.storeId = order.storeId;
    update.metadata = metadataWithHistoryEntry(order, ecomanagerKey, Json(), message,
                                               "order.detach:" + std::string(ecomanagerKey), userId);
    return update;
}

}  // namespace selvo::ui
