// ZR Express, Maystro Delivery and MDM Express in the orders list's delivery menus.
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/core/platform/url_launcher.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"
#include "selvo_deroruda/widgets/snack_bar.h"

namespace selvo::ui {

CourierMenus zrexpressMenus()
{
    return {.sendPlace = 7,
            .linkedPlace = 3,
            .selectionPlace = 8,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& t = RootScope::translationsOf(context).ordersView();
                const Store s = store ? *store : Store{};
                CourierRowEntries out;
                if (store && switchedOn(store->integrations.zrexpress))
                    out.send.push_back(menu_entries::send(courier::zrexpress, t.deliveryServices().sendToZrExpress(),
                                                          QStringLiteral("rowSendZrexpress"), order, s,
                                                          menu_entries::logo(courier::zrexpress)));
                if (isLinkedBy(zrexpressParcelId, order))
                    out.linked = {menu_entries::print(courier::zrexpress, t.printLabelZrExpress(), QStringLiteral("rowPrintZrexpress"),
                                                      order, s, menu_entries::logo(courier::zrexpress)),
                                  menu_entries::cancel(courier::zrexpress, t.cancelLinkWithZrExpress(), QStringLiteral("rowCancelZrexpress"),
                                                       order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.zrexpress))
                    return {};
                const auto& t = RootScope::translationsOf(context).ordersView();
                const auto& ds = t.deliveryServices();
                return {menu_entries::cancelLinks({courier::zrexpress, t.cancelLinkWithZrExpress(), QStringLiteral("cancelLinkZrexpress"), store}),
                        menu_entries::handOver({courier::zrexpress, ds.sendToZrExpress(), QStringLiteral("sendToZrexpress"), store},
                                               zrexpressParcelId, ds.allSelectedOrdersAreAlreadySent3())};
            },
            // Offered only while the store has ZR Express on.
            .labels = [](const QWidget* context, const std::optional<Store>& store) -> std::vector<CourierMenuEntry> {
                if (!store || !switchedOn(store->integrations.zrexpress))
                    return {};
                const auto& t = RootScope::translationsOf(context).ordersView();
                return {menu_entries::printLabels(courier::zrexpress, t.printZrExpressLabels(), QStringLiteral("printZrexpressLabels"), store)};
            },
            .linkId = zrexpressParcelId};
}

CourierMenus maystroMenus()
{
    return {.sendPlace = 9,
            .linkedPlace = 5,
            .selectionPlace = 10,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& t = RootScope::translationsOf(context).ordersView();
                const Store s = store ? *store : Store{};
                CourierRowEntries out;
                if (store && switchedOn(store->integrations.maystroDelivery))
                    out.send.push_back(menu_entries::send(courier::maystroDelivery, t.deliveryServices().sendToMaystro(),
                                                          QStringLiteral("rowSendMaystro"), order, s, menu_entries::logo(courier::maystroDelivery)));
                if (isLinkedBy(maystroDeliveryOrderId, order))
                    out.linked = {menu_entries::print(courier::maystroDelivery, t.printLabelMaystro(), QStringLiteral("rowPrintMaystro"), order, s,
                                                      menu_entries::logo(courier::maystroDelivery)),
                                  menu_entries::cancel(courier::maystroDelivery, t.deliveryServices().cancelLinkWithMaystro(),
                                                       QStringLiteral("rowCancelMaystro"), order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.maystroDelivery))
                    return {};
                const auto& ds = RootScope::translationsOf(context).ordersView().deliveryServices();
                return {menu_entries::cancelLinks({courier::maystroDelivery, ds.cancelLinkWithMaystro(), QStringLiteral("cancelLinkMaystro"), store}),
                        menu_entries::handOver({courier::maystroDelivery, ds.sendToMaystro(), QStringLiteral("sendToMaystro"), store},
                                               maystroDeliveryOrderId, ds.allSelectedOrdersAreAlreadySent())};
            },
            .linkId = maystroDeliveryOrderId};
}

CourierMenus mdmExpressMenus()
{
    return {.sendPlace = 8,
            .linkedPlace = 4,
            .selectionPlace = 9,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& ds = RootScope::translationsOf(context).ordersView().deliveryServices();
                const Store s = store ? *store : Store{};
                CourierRowEntries out;
                const bool on = store && switchedOn(store->integrations.mdmExpress);
                if (on)
                    out.send.push_back(menu_entries::send(courier::mdmExpress, ds.sendToMdmExpress(), QStringLiteral("rowSendMdmExpress"),
                                                          order, s, menu_entries::logo(courier::mdmExpress)));
                // Its follow-ups only while the store has it on.
                if (!on || !isLinkedBy(mdmExpressTrackingId, order))
                    return out;
                const QString tracking = QString::fromStdString(mdmExpressTrackingId(order).value_or(std::string()));
                CourierMenuEntry copy{.text = ds.copyMdmTrackingId(),
                                      .objectName = QStringLiteral("rowCopyMdmTracking"),
                                      .icon = menu_entries::logo(courier::mdmExpress),
                                      .run = [tracking](const MenuHost& host) {
                                          QWidget* screen = host->context();
                                          if (!screen)
                                              return;
                                          UrlLauncher::of(screen)->copyText(tracking);
                                          showSuccessSnackBar(screen, RootScope::translationsOf(screen)
                                                                          .ordersView()
                                                                          .deliveryServices()
                                                                          .mdmTrackingIdCopied());
                                      }};
                out.linked = {std::move(copy), menu_entries::cancel(courier::mdmExpress, ds.cancelLinkWithMdmExpress(),
                                                                    QStringLiteral("rowCancelMdmExpress"), order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.mdmExpress))
                    return {};
                const auto& ds = RootScope::translationsOf(context).ordersView().deliveryServices();
                return {menu_entries::handOver({courier::mdmExpress, ds.sendToMdmExpress(), QStringLiteral("sendToMdmExpress"), store},
                                               mdmExpressTrackingId, ds.allSelectedOrdersAreAlreadySent2(), true),
                        menu_entries::cancelLinks({courier::mdmExpress, ds.cancelLinkWithMdmExpress(), QStringLiteral("cancelLinkMdmExpress"),
                                                   store, CourierMenuIcon{.thin = 58616}})};
            },
            .linkId = mdmExpressTrackingId};
}

}  // namespace selvo::ui
