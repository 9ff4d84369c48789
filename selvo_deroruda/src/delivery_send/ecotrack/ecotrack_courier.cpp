#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_courier.h"

#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_send_dialog.h"

namespace selvo::ui {

CourierDescriptor ecotrackCourier()
{
    return {.key = std::string(courier::ecotrack),
            .name = QStringLiteral("Ecotrack"),
            .logo = {.mark = QStringLiteral("ecotrack"), .brand = QColor(0x2E, 0x7D, 0x32)},
            .sendOne = showSendToEcotrackDialog,
            .sendMany = bulkDialog(showBulkSendToEcotrackDialog),
            .filter = {.place = 2,
                       .chip = QColor(0x21, 0x96, 0xF3),
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().ecotrack();
                       }},
            .labels = {.wait = CourierLabels::Wait::panel,
                       .fetch = [](const QWidget*, Order order, Store store) -> QCoro::Task<CourierLabel> {
                           EcotrackDeliveryService service(connectedMember(store.integrations.ecotrack, courier::ecotrack),
                                                           sv.client, store.id);
                           auto asking = service.downloadLabelUri(std::move(order));
                           const QUrl url = co_await std::move(asking);
                           CourierLabel label;
                           label.url = url;
                           co_return label;
                       }},
            .unlink = [](Order order, Store store) -> QCoro::Task<> {
                EcotrackDeliveryService service(connectedMember(store.integrations.ecotrack, courier::ecotrack), sv.client,
                                                store.id);
                auto detaching = service.detach(std::move(order));
                co_await std::move(detaching);
            }};
}

}  // namespace selvo::ui
