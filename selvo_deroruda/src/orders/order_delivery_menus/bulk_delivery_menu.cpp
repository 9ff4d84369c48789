// "Send to Delivery" and "Print Labels" of the selection toolbar, from the registered couriers.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QMenu>

namespace selvo::ui {

using namespace delivery_menus;

DeliveryMenusEnv deliveryMenusEnvFor(const OrdersListAccess& access, DeliveryPlatform platform)
{
    return DeliveryMenusEnv{.selected = access.selected,
                            .visible = access.visible,
                            .clearSelection = access.clearSelection,
                            .reload = access.reload,
                            .platform = std::move(platform),
                            .storeId = access.storeId};
}

BulkDeliveryMenus makeBulkDeliveryMenus(DeliveryMenusEnv env)
{
    auto host = std::make_shared<MenusHost>(std::move(env));
    BulkDeliveryMenus menus;
    menus.sendToDelivery = [host](QMenu& menu, const OrderRefs&, QWidget* context) {
        host->setContext(context);
        if (const std::optional<Store> store = host->store())
            addEntries(menu, context, host, selectionEntries(context, registeredCouriers(context), *store, host->selected(),
                                                                    host->visible()));
    };
    menus.printLabels = [host](QMenu& menu, const OrderRefs&, QWidget* context) {
        host->setContext(context);
        const auto entries = labelEntries(context, registeredCouriers(context), host->selected(), host->visible(),
                                          host->store());
        if (!entries)
            showInfoSnackBar(context, [](const i18n::Translations& t) {
                return t.ordersView().labels().noOrdersLinkedToDeliveryService();
            });
        else
            addEntries(menu, context, host, *entries);
    };
    return menus;
}

}  // namespace selvo::ui
