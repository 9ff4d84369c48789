// "Send to Delivery" and "Print Labels" of the selection toolbar.
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/src/orders_list/orders_view.h"
#include "selvo_deroruda/widgets/form_dialog.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QLabel>
#include <QMenu>

namespace selvo::ui {

using namespace delivery_menus;

namespace {

std::vector<Order> plainOrders(const OrderRefs& refs)
{
    std::vector<Order> out;
    out.reserve(refs.size());
    for (const OrderRef& o : refs)
        out.push_back(*o);
    return out;
}

void clearIfShown(const QPointer<QWidget>& context, const SharedMenus& shared)
{
    if (context && shared->env.clearSelection)
        shared->env.clearSelection();
}

OrderRefs selectedNow(const SharedMenus& shared) { return shared->env.selected ? shared->env.selected() : OrderRefs{}; }
std::optional<OrderRefs> visibleNow(const SharedMenus& shared)
{
    return shared->env.visible ? shared->env.visible() : std::nullopt;
}

// The orders of a "Send to" entry of a linked courier; reports those left out.
// Empty when there is nothing to hand over (the selection is then kept).
OrderRefs linkedCourierOrders(QWidget* context, const SharedMenus& shared, LinkedCourier courier,
                              const QString& allSent)
{
    const SendSelection split = ordersToSend(courier, selectedNow(shared), visibleNow(shared));
    if (split.linkedElsewhere > 0)
        showInfoSnackBar(context, i18n::fillTokens(menuTexts(context).ordersView().deliveryMenus().leftOutLinkedElsewhere(),
                                                   {{u"count", QString::number(split.linkedElsewhere)}}));
    else if (split.orders.empty())
        showInfoSnackBar(context, allSent);
    return split.orders;
}

QCoro::Task<> sendYalidine(QPointer<QWidget> context, SharedMenus shared, Store store)
{
    const OrderRefs orders = visibleOnly(selectedNow(shared), visibleNow(shared));
    if (!orders.empty())
        co_await shared->env.platform.dialogs->sendMany(context, courier::yalidine, plainOrders(orders), store);
    clearIfShown(context, shared);
}

// One dialog for a single visible order, the bulk one for more; waits for it.
QCoro::Task<> sendZimou(QPointer<QWidget> context, SharedMenus shared, Store store)
{
    const OrderRefs orders = visibleOnly(selectedNow(shared), visibleNow(shared));
    if (orders.empty())
        co_return;
    CourierDialogs& dialogs = *shared->env.platform.dialogs;
    if (orders.size() == 1)
        co_await dialogs.sendOne(context, courier::zimou, *orders.front(), store);
    else
        co_await dialogs.sendMany(context, courier::zimou, plainOrders(orders), store);
    clearIfShown(context, shared);
}

QCoro::Task<> sendMdmExpress(QPointer<QWidget> context, SharedMenus shared, Store store, QString allSent)
{
    const OrderRefs orders = linkedCourierOrders(context, shared, LinkedCourier::mdmExpress, allSent);
    if (orders.empty())
        co_return;
    CourierDialogs& dialogs = *shared->env.platform.dialogs;
    if (orders.size() == 1) {
        dialogs.sendOne(context, courier::mdmExpress, *orders.front(), store);
        clearIfShown(context, shared);
        co_return;
    }
    std::function<void()> afterSend = [context, shared] {
        if (context && shared->env.reload)
            shared->env.reload();
    };
    co_await dialogs.sendMany(context, courier::mdmExpress, plainOrders(orders), store, std::move(afterSend));
    clearIfShown(context, shared);
}

QCoro::Task<> runProcolisSends(SharedMenus shared, QPointer<QWidget> context, std::vector<Order> orders, Store store)
{
    std::vector<QCoro::Task<>> running;
    running.reserve(orders.size());
    for (Order& order : orders)
        running.push_back(shared->env.platform.dialogs->sendOne(context, courier::procolis, std::move(order), store));
    for (QCoro::Task<>& task : running)
        co_await task;
    shared->procolisBusy = false;
}

// Asks first, then sends every visible selected order at once; a second press
// while the question is open or the sends run does nothing.
QCoro::Task<> sendProcolis(QPointer<QWidget> context, SharedMenus shared, Store store)
{
    const OrderRefs orders = visibleOnly(selectedNow(shared), visibleNow(shared));
    if (orders.empty()) {
        clearIfShown(context, shared);
        co_return;
    }
    if (shared->procolisBusy)
        co_return;
    shared->procolisBusy = true;
    const auto& t = menuTexts(context).ordersView();
    auto* body = new QLabel(i18n::fillTokens(t.deliveryMenus().confirmProcolisSend(),
                                             {{u"count", QString::number(orders.size())}}));
    body->setObjectName(QStringLiteral("procolisConfirmText"));
    body->setWordWrap(true);
    FormDialog::Options o;
    o.title = t.sendToProcolis();
    o.fields = body;
    o.showCancelButton = true;
    o.submitLabel = t.deliveryMenus().send();
    o.onSubmit = [shared, context, orders = plainOrders(orders), store]() -> QCoro::Task<std::any> {
        runProcolisSends(shared, context, orders, store);
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("procolisConfirmDialog"));
    const std::optional<bool> confirmed = co_await showFormDialog<bool>(context, dialog);
    if (!confirmed) {
        shared->procolisBusy = false;
        co_return;
    }
    clearIfShown(context, shared);
}

void runBulkEntry(QWidget* widget, const SharedMenus& shared, BulkEntry entry, const Store& store)
{
    const QPointer<QWidget> context(widget);
    CourierDialogs& dialogs = *shared->env.platform.dialogs;
    const auto& t = menuTexts(widget).ordersView();
    const auto& ds = t.deliveryServices();
    const auto handOver = [&](LinkedCourier courier, const QString& allSent,
                              const std::function<void(std::vector<Order>)>& open) {
        const OrderRefs orders = linkedCourierOrders(widget, shared, courier, allSent);
        if (orders.empty())
            return;
        open(plainOrders(orders));
        clearIfShown(context, shared);
    };
    const auto eachVisible = [&](const std::function<void(Order)>& open) {
        for (const OrderRef& o : visibleOnly(selectedNow(shared), visibleNow(shared)))
            open(*o);
        clearIfShown(context, shared);
    };
    switch (entry) {
    case BulkEntry::sendYalidine: sendYalidine(context, shared, store); break;
    case BulkEntry::sendEcotrack:
        handOver(LinkedCourier::ecotrack, ds.allSelectedOrdersAreAlreadySent4(),
                 [&](std::vector<Order> orders) { dialogs.sendMany(widget, courier::ecotrack, std::move(orders), store); });
        break;
    case BulkEntry::sendProcolis: sendProcolis(context, shared, store); break;
    case BulkEntry::sendNoest: eachVisible([&](Order o) { dialogs.sendOne(widget, courier::noest, std::move(o), store); }); break;
    case BulkEntry::sendOrderdz: eachVisible([&](Order o) { dialogs.sendOne(widget, orderdzKey, std::move(o), store); }); break;
    case BulkEntry::sendZimou: sendZimou(context, shared, store); break;
    case BulkEntry::sendEcomanager: {
        const OrderRefs orders = visibleOnly(selectedNow(shared), visibleNow(shared));
        if (orders.empty())
            break;
        if (orders.size() == 1)
            dialogs.sendOne(widget, ecomanagerKey, *orders.front(), store);
        else
            dialogs.sendMany(widget, ecomanagerKey, plainOrders(orders), store);
        clearIfShown(context, shared);
        break;
    }
    case BulkEntry::sendZrexpress:
        handOver(LinkedCourier::zrexpress, ds.allSelectedOrdersAreAlreadySent3(),
                 [&](std::vector<Order> orders) { dialogs.sendMany(widget, courier::zrexpress, std::move(orders), store); });
        break;
    case BulkEntry::sendMdmExpress: sendMdmExpress(context, shared, store, ds.allSelectedOrdersAreAlreadySent2()); break;
    case BulkEntry::sendMaystro:
        handOver(LinkedCourier::maystro, ds.allSelectedOrdersAreAlreadySent(),
                 [&](std::vector<Order> orders) { dialogs.sendMany(widget, courier::maystroDelivery, std::move(orders), store); });
        break;
    case BulkEntry::cancelEcotrack: startBulkUnlink(widget, shared, LinkedCourier::ecotrack, store); break;
    case BulkEntry::cancelZrexpress: startBulkUnlink(widget, shared, LinkedCourier::zrexpress, store); break;
    case BulkEntry::cancelMdmExpress: startBulkUnlink(widget, shared, LinkedCourier::mdmExpress, store); break;
    case BulkEntry::cancelMaystro: startBulkUnlink(widget, shared, LinkedCourier::maystro, store); break;
    }
}

struct BulkEntryLook {
    QString text;
    QString objectName;
    std::string_view logo;  // the courier key
    std::optional<char32_t> glyph;
};

BulkEntryLook bulkEntryLook(const QWidget* context, BulkEntry entry)
{
    const auto& t = menuTexts(context).ordersView();
    const auto& ds = t.deliveryServices();
    switch (entry) {
    case BulkEntry::sendYalidine: return {t.sendToYalidine(), "sendToYalidine", courier::yalidine, {}};
    case BulkEntry::sendEcotrack: return {t.sendToEcotrack(), "sendToEcotrack", courier::ecotrack, {}};
    case BulkEntry::cancelEcotrack: return {t.cancelLinkWithEcotrack(), "cancelLinkEcotrack", courier::ecotrack, {}};
    case BulkEntry::sendProcolis: return {t.sendToProcolis(), "sendToProcolis", courier::procolis, {}};
    case BulkEntry::sendNoest: return {t.sendToNoest(), "sendToNoest", courier::noest, {}};
    case BulkEntry::sendOrderdz: return {t.sendToOrderDZ(), "sendToOrderdz", orderdzKey, {}};
    case BulkEntry::sendZimou: return {ds.sendToZimouExpress(), "sendToZimou", courier::zimou, {}};
    case BulkEntry::sendEcomanager: return {ds.sendToEcomanager(), "sendToEcomanager", ecomanagerKey, {}};
    case BulkEntry::cancelZrexpress: return {t.cancelLinkWithZrExpress(), "cancelLinkZrexpress", courier::zrexpress, {}};
    case BulkEntry::sendZrexpress: return {ds.sendToZrExpress(), "sendToZrexpress", courier::zrexpress, {}};
    case BulkEntry::sendMdmExpress: return {ds.sendToMdmExpress(), "sendToMdmExpress", courier::mdmExpress, {}};
    case BulkEntry::cancelMdmExpress:
        return {ds.cancelLinkWithMdmExpress(), "cancelLinkMdmExpress", courier::mdmExpress, char32_t(58616)};
    case BulkEntry::cancelMaystro: return {ds.cancelLinkWithMaystro(), "cancelLinkMaystro", courier::maystroDelivery, {}};
    case BulkEntry::sendMaystro: return {ds.sendToMaystro(), "sendToMaystro", courier::maystroDelivery, {}};
    }
    return {};
}

void fillSendToDelivery(QMenu& menu, QWidget* context, const SharedMenus& shared)
{
    const std::optional<Store> store = currentStore(context);
    for (const BulkEntry entry : bulkDeliveryEntries(store ? &*store : nullptr)) {
        const BulkEntryLook look = bulkEntryLook(context, entry);
        QAction* action = menu.addAction(look.glyph ? entryGlyph(context, *look.glyph) : courierLogo(context, look.logo),
                                         look.text);
        action->setObjectName(look.objectName);
        QObject::connect(action, &QAction::triggered, context,
                         [context, shared, entry, s = *store] { runBulkEntry(context, shared, entry, s); });
    }
}

void fillPrintLabels(QMenu& menu, QWidget* context, const SharedMenus& shared)
{
    const OrderRefs selected = selectedNow(shared);
    const std::optional<OrderRefs> visible = visibleNow(shared);
    const auto& t = menuTexts(context).ordersView();
    if (selectedOrdersWith(LinkedCourier::ecotrack, selected, visible).empty() &&
        selectedOrdersWith(LinkedCourier::zrexpress, selected, visible).empty()) {
        showInfoSnackBar(context, t.labels().noOrdersLinkedToDeliveryService());
        return;
    }
    const std::optional<Store> store = currentStore(context);
    const QPointer<QWidget> guard(context);
    QAction* ecotrack = menu.addAction(courierLogo(context, courier::ecotrack), t.ui().printLabels());
    ecotrack->setObjectName(QStringLiteral("printEcotrackLabels"));
    QObject::connect(ecotrack, &QAction::triggered, context,
                     [guard, shared, store] { printBulkLabels(guard, shared, LinkedCourier::ecotrack, store); });
    if (store && store->integrations.zrexpress && store->integrations.zrexpress->active) {
        QAction* zr = menu.addAction(courierLogo(context, courier::zrexpress), t.printZrExpressLabels());
        zr->setObjectName(QStringLiteral("printZrexpressLabels"));
        QObject::connect(zr, &QAction::triggered, context,
                         [guard, shared, store] { printBulkLabels(guard, shared, LinkedCourier::zrexpress, store); });
    }
}

}  // namespace

DeliveryMenusEnv deliveryMenusEnvFor(OrdersView* view, DeliveryPlatform platform)
{
    const QPointer<OrdersView> guard(view);
    DeliveryMenusEnv env;
    env.selected = [guard] { return guard ? guard->selectedOrders() : OrderRefs{}; };
    env.visible = [guard] { return guard ? guard->visibleOrders() : std::nullopt; };
    env.clearSelection = [guard] {
        if (guard)
            guard->clearSelection();
    };
    env.reload = [guard] {
        if (guard)
            guard->loadWithCurrentFilters(1);
    };
    env.platform = std::move(platform);
    return env;
}

BulkDeliveryMenus makeBulkDeliveryMenus(DeliveryMenusEnv env)
{
    auto shared = std::make_shared<MenusShared>();
    shared->env = std::move(env);
    BulkDeliveryMenus menus;
    menus.sendToDelivery = [shared](QMenu& menu, const OrderRefs&, QWidget* context) {
        fillSendToDelivery(menu, context, shared);
    };
    menus.printLabels = [shared](QMenu& menu, const OrderRefs&, QWidget* context) {
        fillPrintLabels(menu, context, shared);
    };
    return menus;
}

}  // namespace selvo::ui
