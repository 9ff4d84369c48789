#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_courier.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_send_dialog.h"

namespace selvo::ui {

CourierDescriptor ecotrackCourier()
{
    return {.key = std::string(courier::ecotrack),
            .name = QStringLiteral("Ecotrack"),
            .logo = {.mark = QStringLiteral("ecotrack"), .brand = QColor(0x2E, 0x7D, 0x32)},
            .sendOne = showSendToEcotrackDialog,
            .sendMany = bulkDialog(showBulkSendToEcotrackDialog)};
}

}  // namespace selvo::ui
