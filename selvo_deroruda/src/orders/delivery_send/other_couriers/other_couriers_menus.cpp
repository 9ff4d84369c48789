// Procolis, Noest, OrderDZ, Zimou Express and Ecomanager in the orders list's delivery menus.
#include "selvo/core/http_client.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/other_couriers.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QPointer>

namespace selvo::ui {

namespace {

const auto& textsOf(const QWidget* context) { return RootScope::translationsOf(context).ordersView(); }

// A courier whose row offers only its send, while the store has it on.
CourierRowEntries sendOnly(bool on, std::string_view key, const QString& text, const char* objectName,
                           const Order& order, const Store* store)
{
    CourierRowEntries out;
    if (on)
        out.send.push_back(menu_entries::send(key, text, QString::fromLatin1(objectName), order, *store));
    return out;
}

QCoro::Task<> runProcolisSends(MenuHost host, std::vector<Order> orders, Store store)
{
    std::vector<QCoro::Task<>> running;
    running.reserve(orders.size());
    for (Order& order : orders)
        running.push_back(host->sendOne(courier::procolis, std::move(order), store));
    for (QCoro::Task<>& task : running)
        co_await task;
    host->end("procolis");
}

// Asks first, then sends every visible selected order at once; a second press
// while the question is open or the sends run does nothing.
QCoro::Task<> sendToProcolis(MenuHost host, Store store)
{
    QWidget* context = host->context();
    const OrderRefs orders = visibleOnly(host->selected(), host->visible());
    if (orders.empty()) {
        if (context)
            host->clearSelection();
        co_return;
    }
    if (!context || !host->begin("procolis"))
        co_return;
    const QPointer<QWidget> guard(context);
    auto* body = new QLabel;
    body->setObjectName(QStringLiteral("procolisConfirmText"));
    body->setWordWrap(true);
    showWording(
        body,
        [count = QString::number(orders.size())](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryMenus().confirmProcolisSend(), {{u"count", count}});
        },
        context);
    FormDialog::Options o;
    o.title = [](const i18n::Translations& t) { return t.ordersView().sendToProcolis(); };
    o.fields = body;
    o.showCancelButton = true;
    o.submitLabel = [](const i18n::Translations& t) { return t.ordersView().deliveryMenus().send(); };
    o.submitIcon = courierSendIcon();
    o.onSubmit = [host, orders = plainOrders(orders), store]() -> QCoro::Task<std::any> {
        runProcolisSends(host, orders, store);
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("procolisConfirmDialog"));
    const std::optional<bool> confirmed = co_await showFormDialog<bool>(context, dialog);
    if (!confirmed) {
        host->end("procolis");
        co_return;
    }
    if (guard)
        host->clearSelection();
}

// Sends at once when the store's Zimou Express is silent; an order without a
// wilaya Zimou knows opens the dialog instead, and a second press while the send
// runs does nothing.
QCoro::Task<> sendToZimou(MenuHost host, Order order, Store store)
{
    const bool silent = store.integrations.zimou && store.integrations.zimou->silentMode;
    const std::optional<int> wilaya = zimouDirectWilaya(order);
    if (!silent || !wilaya) {
        auto sending = host->sendOne(courier::zimou, std::move(order), std::move(store));
        co_await std::move(sending);
        co_return;
    }
    QWidget* context = host->context();
    const std::string work = "zimou:" + order.id;
    if (!context || !host->begin(work))
        co_return;
    // The list may go while the send is on its way: its outcome is told over the window then.
    const OutcomePlace told(context);
    const auto& t = textsOf(context);
    showInfoSnackBar(context, [](const i18n::Translations& t) {
        return t.ordersView().deliveryServices().sending();
    });
    const Json body = zimouDirectBody(order, *wilaya, t.ui().noName());
    std::exception_ptr failure;
    try {
        auto sending = sendZimouParcel(std::move(order), body);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    host->end(work);
    if (failure)
        told.showError([why = deliveryFailureWording(failure, QStringLiteral("\n"))](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryServices().error(), {{u"error", why.in(t)}});
        });
    else
        told.showSuccess([](const i18n::Translations& t) { return t.ordersView().deliveryServices().orderSentSuccessfully(); });
}

}  // namespace

CourierMenus procolisMenus()
{
    return {.sendPlace = 3,
            .linkedPlace = 6,
            .selectionPlace = 3,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& t = textsOf(context);
                const Store s = store ? *store : Store{};
                CourierRowEntries out = sendOnly(store && switchedOn(store->integrations.procolis), courier::procolis, t.sendToProcolis(),
                                                 "rowSendProcolis", order, &s);
                if (holdsData(procolisData, order))
                    out.linked = {menu_entries::cancel(courier::procolis, t.cancelLinkWithProcolis(), QStringLiteral("rowCancelProcolis"),
                                                       order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.procolis))
                    return {};
                return {{.text = textsOf(context).sendToProcolis(),
                         .objectName = QStringLiteral("sendToProcolis"),
                         .icon = menu_entries::logo(courier::procolis),
                         .run = [store](const MenuHost& host) { sendToProcolis(host, store); }}};
            }};
}

CourierMenus noestMenus()
{
    return {.sendPlace = 4,
            .linkedPlace = 7,
            .selectionPlace = 4,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& t = textsOf(context);
                const Store s = store ? *store : Store{};
                CourierRowEntries out = sendOnly(store && switchedOn(store->integrations.noest), courier::noest, t.sendToNoest(),
                                                 "rowSendNoest", order, &s);
                if (!holdsData(noestData, order))
                    return out;
                const QUrl dashboard =
                    webAddress(makeNoestClient(noestDialogBaseUrl())->baseUrl(), QStringLiteral("/validation/orders"));
                out.linked = {menu_entries::print(courier::noest, t.printLabelNoest(), QStringLiteral("rowPrintNoest"), order, s),
                              menu_entries::open(t.openNoest(), QStringLiteral("rowOpenNoest"), dashboard),
                              menu_entries::cancel(courier::noest, t.cancelLinkWithNoest(), QStringLiteral("rowCancelNoest"), order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.noest))
                    return {};
                return {menu_entries::sendEachVisible({courier::noest, textsOf(context).sendToNoest(), QStringLiteral("sendToNoest"), store})};
            }};
}

CourierMenus orderdzMenus()
{
    return {.sendPlace = 5,
            .selectionPlace = 5,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const Store s = store ? *store : Store{};
                return sendOnly(store && switchedOn(store->integrations.orderdz), orderdzKey, textsOf(context).sendToOrderDZ(),
                                "rowSendOrderdz", order, &s);
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.orderdz))
                    return {};
                return {menu_entries::sendEachVisible({orderdzKey, textsOf(context).sendToOrderDZ(), QStringLiteral("sendToOrderdz"), store})};
            }};
}

CourierMenus zimouMenus()
{
    return {.sendPlace = 6,
            .selectionPlace = 6,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                CourierRowEntries out;
                if (!store || !switchedOn(store->integrations.zimou))
                    return out;
                out.send.push_back({.text = textsOf(context).deliveryServices().sendToZimouExpress(),
                                    .objectName = QStringLiteral("rowSendZimou"),
                                    .icon = menu_entries::glyph("local_shipping"),
                                    .run = [order, s = *store](const MenuHost& host) { sendToZimou(host, order, s); }});
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.zimou))
                    return {};
                return {menu_entries::sendOneOrMany(
                    {courier::zimou, textsOf(context).deliveryServices().sendToZimouExpress(), QStringLiteral("sendToZimou"), store},
                    true)};
            }};
}

CourierMenus ecomanagerMenus()
{
    return {.sendPlace = 10,
            .linkedPlace = 8,
            .selectionPlace = 7,
            .entries = [](const QWidget* context, const Order& order, const Store* store) {
                const auto& ds = textsOf(context).deliveryServices();
                const Store s = store ? *store : Store{};
                CourierRowEntries out = sendOnly(store && switchedOn(store->integrations.ecomanager), ecomanagerKey,
                                                 ds.sendToEcomanager(), "rowSendEcomanager", order, &s);
                if (!holdsData(ecomanagerData, order))
                    return out;
                const QUrl dashboard = s.integrations.ecomanager
                                           ? webAddress(QString::fromStdString(s.integrations.ecomanager->baseUrl),
                                                        QStringLiteral("/orders"))
                                           : QUrl();
                out.linked = {menu_entries::open(ds.openEcomanager(), QStringLiteral("rowOpenEcomanager"), dashboard,
                                                 menu_entries::glyph("storefront")),
                              menu_entries::cancel(ecomanagerKey, ds.cancelEcomanagerLink(), QStringLiteral("rowCancelEcomanager"), order, s)};
                return out;
            },
            .selection = [](const QWidget* context, const Store& store) -> std::vector<CourierMenuEntry> {
                if (!switchedOn(store.integrations.ecomanager))
                    return {};
                return {menu_entries::sendOneOrMany(
                    {ecomanagerKey, textsOf(context).deliveryServices().sendToEcomanager(), QStringLiteral("sendToEcomanager"), store},
                    false)};
            }};
}

}  // namespace selvo::ui
