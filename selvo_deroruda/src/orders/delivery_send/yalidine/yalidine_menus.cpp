// Yalidine in the orders list's delivery menus.
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_courier.h"

namespace selvo::ui {

CourierMenus yalidineMenus()
{
    return {.sendPlace = 1,
            .linkedPlace = 1,
            .selectionPlace = 1,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& t = RootScope::translationsOf(context).ordersView();
                const Store s = store ? *store : Store{};
                CourierRowEntries out;
                if (store && switchedOn(store->integrations.yalidine))
                    out.send.push_back(menu_entries::send(courier::yalidine, t.sendToYalidine(), QStringLiteral("rowSendYalidine"), order, s));
                if (holdsData(yalidineData, order))
                    out.linked = {menu_entries::print(courier::yalidine, t.printLabelYalidine(), QStringLiteral("rowPrintYalidine"), order, s),
                                  menu_entries::cancel(courier::yalidine, t.cancelLinkWithYalidine(), QStringLiteral("rowCancelYalidine"),
                                                       order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.yalidine))
                    return {};
                const auto& t = RootScope::translationsOf(context).ordersView();
                return {menu_entries::sendVisible({courier::yalidine, t.sendToYalidine(), QStringLiteral("sendToYalidine"), store})};
            }};
}

}  // namespace selvo::ui
