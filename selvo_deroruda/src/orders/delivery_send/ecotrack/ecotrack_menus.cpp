// Ecotrack in the orders list's delivery menus, and its orders sync.
#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_courier.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_return_risk.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace selvo::ui {

namespace {


CourierRowEntries rowEntries(const QWidget* context, const Order& order, const Store* store, const DeliveryCallsRef& calls)
{
    const auto& t = RootScope::translationsOf(context).ordersView();
    const Store s = store ? *store : Store{};
    CourierRowEntries out;
    if (store && switchedOn(store->integrations.ecotrack))
        out.send.push_back(menu_entries::send(courier::ecotrack, t.sendToEcotrack(), QStringLiteral("rowSendEcotrack"), order, s));
    if (!holdsData(ecotrackData, order))
        return out;
    const QUrl dashboard = s.integrations.ecotrack
                               ? webAddress(QString::fromStdString(s.integrations.ecotrack->baseUrl),
                                            QStringLiteral("/validation/orders"))
                               : QUrl();
    CourierMenuEntry risk{.text = t.returnRisk().returnRisk(),
                          .objectName = QStringLiteral("rowReturnRisk"),
                          .icon = menu_entries::glyph("warning", QColor(0xF5, 0x7C, 0x00)),
                          .run = [order, s, calls](const MenuHost& host) {
                              if (QWidget* screen = host->context())
                                  showEcotrackReturnRisk(screen, host->selected(), order, s, calls);
                          }};
    out.linked = {menu_entries::print(courier::ecotrack, t.printLabelEcotrack(), QStringLiteral("rowPrintEcotrack"), order, s),
                  menu_entries::open(t.openEcotrack(), QStringLiteral("rowOpenEcotrack"), dashboard), std::move(risk),
                  menu_entries::cancel(courier::ecotrack, t.cancelLinkWithEcotrack(), QStringLiteral("rowCancelEcotrack"), order, s)};
    return out;
}

std::vector<CourierMenuEntry> selectionEntries(const QWidget* context, const Store& store)
{
    if (!switchedOn(store.integrations.ecotrack))
        return {};
    const auto& t = RootScope::translationsOf(context).ordersView();
    return {menu_entries::handOver({courier::ecotrack, t.sendToEcotrack(), QStringLiteral("sendToEcotrack"), store}, ecotrackTrackingId,
                                   [](const i18n::Translations& t) {
                                       return t.ordersView().deliveryServices().allSelectedOrdersAreAlreadySent4();
                                   }),
            menu_entries::cancelLinks({courier::ecotrack, t.cancelLinkWithEcotrack(), QStringLiteral("cancelLinkEcotrack"), store})};
}

// The last 60 days, when the store asks for it or the user does.
QCoro::Task<std::optional<QString>> syncOrders(DeliveryCallsRef calls, const QWidget* context, Store store, bool force)
{
    const QString done = RootScope::translationsOf(context).ordersView().ui().ordersSyncedWithEcotrackSuccessfully();
    if (!store.integrations.ecotrack)
        co_return std::nullopt;
    const EcotrackDeliveryIntegration integration = *store.integrations.ecotrack;
    const Json autoSync = integration.metadata["autoSync"];
    if (!force && !(autoSync.isBool() && autoSync->get<bool>()))
        co_return std::nullopt;
    EcotrackDeliveryIntegrationApi api(integration, store.id, calls->client);
    const QDateTime end = QDateTime::currentDateTime();
    const QDateTime start = end.addSecs(-5184000);
    auto syncing = api.syncOrders(start, end);
    co_await std::move(syncing);
    co_return done;
}

}  // namespace

CourierMenus ecotrackMenus(DeliveryCallsRef calls)
{
    return {.sendPlace = 2,
            .linkedPlace = 2,
            .selectionPlace = 2,
            .entries = [calls](const QWidget* context, const Order& order,
                               const Store* store) { return rowEntries(context, order, store, calls); },
            .selection = selectionEntries,
            .labels = [](const QWidget* context, const std::optional<Store>& store) -> std::vector<CourierMenuEntry> {
                const auto& t = RootScope::translationsOf(context).ordersView();
                return {menu_entries::printLabels(courier::ecotrack, t.ui().printLabels(), QStringLiteral("printEcotrackLabels"), store)};
            },
            .linkId = ecotrackTrackingId};
}

decltype(CourierDescriptor::sync) ecotrackSync(DeliveryCallsRef calls)
{
    return [calls](const QWidget* context, Store store, bool force) {
        return syncOrders(calls, context, std::move(store), force);
    };
}

}  // namespace selvo::ui
