#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"

namespace selvo::ui {

CourierDescriptor zrexpressCourier()
{
    // The logos without a brand colour take the text colour (they read in dark mode too).
    return {.key = std::string(courier::zrexpress),
            .name = QStringLiteral("ZR Express"),
            .logo = {.mark = QStringLiteral("zrexpress")},
            .sendOne = showSendToZrexpressDialog,
            .sendMany = bulkDialog(showBulkSendToZrexpressDialog)};
}

CourierDescriptor maystroCourier()
{
    return {.key = std::string(courier::maystroDelivery),
            .name = QStringLiteral("Maystro Delivery"),
            .logo = {.mark = QStringLiteral("maystro")},
            .sendOne = showSendToMaystroDialog,
            .sendMany = bulkDialog(showBulkSendToMaystroDialog)};
}

CourierDescriptor mdmExpressCourier()
{
    return {.key = std::string(courier::mdmExpress),
            .name = QStringLiteral("MDM Express"),
            .logo = {},
            .sendOne = showSendToMdmExpressDialog,
            .sendMany = [](QWidget* context, std::vector<Order> orders, Store store, std::function<void()> afterSend) {
                return showBulkSendToMdmExpressDialog(context, std::move(afterSend), std::move(orders), std::move(store));
            }};
}

}  // namespace selvo::ui
