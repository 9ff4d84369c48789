#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_courier.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_send_panel.h"

namespace selvo::ui {

CourierDescriptor yalidineCourier()
{
    return {.key = std::string(courier::yalidine),
            .name = QStringLiteral("Yalidine"),
            .logo = {.mark = QStringLiteral("yalidine"), .brand = QColor(0xF4, 0x43, 0x36)},
            .sendOne = showSendToYalidineDialog,
            .sendMany = bulkDialog(showBulkSendToYalidineDialog)};
}

}  // namespace selvo::ui
