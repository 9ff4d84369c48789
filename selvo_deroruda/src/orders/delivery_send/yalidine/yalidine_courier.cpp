#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_courier.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_panel.h"

namespace selvo::ui {

CourierDescriptor yalidineCourier(DeliveryCallsRef calls)
{
    return {.key = std::string(courier::yalidine),
            .name = QStringLiteral("Yalidine"),
            .logo = {.mark = QStringLiteral("yalidine"), .brand = QColor(0xF4, 0x43, 0x36)},
            .sendOne = sendDialog(showSendToYalidineDialog, calls),
            .sendMany = bulkDialog(showBulkSendToYalidineDialog, calls),
            .filter = {.place = 1,
                       .chip = QColor(0xF4, 0x43, 0x36),
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().yalidine();
                       }},
            // The ticket is a ready address on the order.
            .labels = {.external = false,
                       .quiet = true,
                       .fetch = [](const QWidget*, Order order, Store) -> QCoro::Task<CourierLabel> {
                           CourierLabel label;
                           if (const auto ticket = yalidineTicket(order))
                               label.url = QUrl(QString::fromStdString(*ticket));
                           co_return label;
                       }},
            .unlink = [calls](const QWidget*, Order order, Store store) -> QCoro::Task<> {
                YalidineDeliveryService service(connectedMember(store.integrations.yalidine, courier::yalidine),
                                                calls->client);
                auto detaching = service.detach(std::move(order));
                co_await std::move(detaching);
            },
            .unlinkTexts = [](const i18n::Translations& t) {
                return confirmCancelTexts(t, t.ordersView().cancelLinkWithYalidine2());
            },
            .fees = courierFees(
                2, [](const StoreIntegrations& i) { return i.yalidine.has_value(); }, [](const Store& s) {
                    return YalidineDeliveryIntegrationApi(connectedMember(s.integrations.yalidine, courier::yalidine));
                }),
            .orderMark = {.place = 3, .linked = [](const Order& o) { return yalidineData(o).has_value(); }},
            .menus = yalidineMenus()};
}

}  // namespace selvo::ui
