// The delivery part of an order row's menu.
#include "selvo/core/http_client.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/platform/url_launcher.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus_parts.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QMenu>

namespace selvo::ui {

using namespace delivery_menus;

namespace {

// Sends at once when the store's Zimou Express is silent; an order without a
// wilaya Zimou knows opens the dialog instead, and a second press while the send
// runs does nothing.
QCoro::Task<> zimouSend(QPointer<QWidget> context, SharedMenus shared, Order order, Store store)
{
    CourierDialogs& dialogs = *shared->env.platform.dialogs;
    const bool silent = store.integrations.zimou && store.integrations.zimou->silentMode;
    const std::optional<int> wilaya = zimouDirectWilaya(order);
    if (!silent || !wilaya) {
        co_await dialogs.sendOne(context, courier::zimou, std::move(order), std::move(store));
        co_return;
    }
    if (!shared->zimouSending.insert(order.id).second)
        co_return;
    const auto& ds = menuTexts(context).ordersView().deliveryServices();
    const QString sent = ds.orderSentSuccessfully();
    const QString errorPattern = ds.error();
    showInfoSnackBar(context, ds.sending());
    const std::string id = order.id;
    const Json body = zimouDirectBody(order, *wilaya, menuTexts(context).ordersView().ui().noName());
    std::exception_ptr failure;
    try {
        co_await dialogs.zimouDirectSend(std::move(order), body);
    } catch (...) {
        failure = std::current_exception();
    }
    shared->zimouSending.erase(id);
    if (!context)
        co_return;
    if (failure)
        showErrorSnackBar(context, i18n::fillTokens(errorPattern, {{u"error", deliveryFailureText(failure, QStringLiteral("\n"))}}));
    else
        showSuccessSnackBar(context, sent);
}

void copyMdmTracking(QWidget* context, const QString& tracking)
{
    UrlLauncher::of(context)->copyText(tracking);
    showSuccessSnackBar(context, menuTexts(context).ordersView().deliveryServices().mdmTrackingIdCopied());
}

QUrl dashboardAddress(RowEntry entry, const Store& store)
{
    const auto& i = store.integrations;
    switch (entry) {
    case RowEntry::openEcotrack:
        return i.ecotrack ? webAddress(qs(i.ecotrack->baseUrl), QStringLiteral("/validation/orders")) : QUrl();
    case RowEntry::openEcomanager:
        return i.ecomanager ? webAddress(qs(i.ecomanager->baseUrl), QStringLiteral("/orders")) : QUrl();
    case RowEntry::openNoest:
        return webAddress(makeNoestClient(noestDialogBaseUrl())->baseUrl(), QStringLiteral("/validation/orders"));
    default: return {};
    }
}

void runRowEntry(QWidget* widget, const SharedMenus& shared, RowEntry entry, const Order& order, const Store& store)
{
    const QPointer<QWidget> context(widget);
    CourierDialogs& dialogs = *shared->env.platform.dialogs;
    switch (entry) {
    case RowEntry::sendYalidine: dialogs.sendOne(widget, courier::yalidine, order, store); break;
    case RowEntry::sendEcotrack: dialogs.sendOne(widget, courier::ecotrack, order, store); break;
    case RowEntry::sendProcolis: dialogs.sendOne(widget, courier::procolis, order, store); break;
    case RowEntry::sendNoest: dialogs.sendOne(widget, courier::noest, order, store); break;
    case RowEntry::sendOrderdz: dialogs.sendOne(widget, orderdzKey, order, store); break;
    case RowEntry::sendZimou: zimouSend(context, shared, order, store); break;
    case RowEntry::sendZrexpress: dialogs.sendOne(widget, courier::zrexpress, order, store); break;
    case RowEntry::sendMdmExpress: dialogs.sendOne(widget, courier::mdmExpress, order, store); break;
    case RowEntry::sendMaystro: dialogs.sendOne(widget, courier::maystroDelivery, order, store); break;
    case RowEntry::sendEcomanager: dialogs.sendOne(widget, ecomanagerKey, order, store); break;
    case RowEntry::printYalidine:
    case RowEntry::printEcotrack:
    case RowEntry::printZrexpress:
    case RowEntry::printMaystro:
    case RowEntry::printNoest: printRowLabel(context, entry, order, store); break;
    case RowEntry::openEcotrack:
    case RowEntry::openNoest:
    case RowEntry::openEcomanager: openWebAddress(widget, dashboardAddress(entry, store), false); break;
    case RowEntry::returnRisk:
        showReturnRisk(widget, shared->env.selected ? shared->env.selected() : OrderRefs{}, order, store);
        break;
    case RowEntry::copyMdmTracking:
        copyMdmTracking(widget, qs(mdmExpressTrackingId(order).value_or(std::string())));
        break;
    case RowEntry::cancelYalidine:
    case RowEntry::cancelEcotrack:
    case RowEntry::cancelZrexpress:
    case RowEntry::cancelMdmExpress:
    case RowEntry::cancelMaystro:
    case RowEntry::cancelProcolis:
    case RowEntry::cancelNoest:
    case RowEntry::cancelEcomanager: openRowUnlink(widget, entry, order, store); break;
    }
}

struct RowEntryLook {
    QString text;
    const char* objectName;
    QIcon icon;
};

RowEntryLook rowEntryLook(const QWidget* context, RowEntry entry)
{
    const auto& t = menuTexts(context).ordersView();
    const auto& ds = t.deliveryServices();
    const ColorScheme& cs = RootScope::themeOf(context).colors;
    const QIcon go = glyphIcon(icons::rounded("local_shipping"), cs.onSurfaceVariant, 20);
    const QIcon print = glyphIcon(icons::rounded("print"), cs.onSurfaceVariant, 20);
    const QIcon open = glyphIcon(icons::rounded("open_in_new"), cs.onSurfaceVariant, 20);
    const QIcon cancel = glyphIcon(icons::rounded("link_off"), cs.error, 20);
    switch (entry) {
    case RowEntry::sendYalidine: return {t.sendToYalidine(), "rowSendYalidine", go};
    case RowEntry::sendEcotrack: return {t.sendToEcotrack(), "rowSendEcotrack", go};
    case RowEntry::sendProcolis: return {t.sendToProcolis(), "rowSendProcolis", go};
    case RowEntry::sendNoest: return {t.sendToNoest(), "rowSendNoest", go};
    case RowEntry::sendOrderdz: return {t.sendToOrderDZ(), "rowSendOrderdz", go};
    case RowEntry::sendZimou: return {ds.sendToZimouExpress(), "rowSendZimou", go};
    case RowEntry::sendZrexpress:
        return {ds.sendToZrExpress(), "rowSendZrexpress", courierLogo(context, courier::zrexpress)};
    case RowEntry::sendMdmExpress:
        return {ds.sendToMdmExpress(), "rowSendMdmExpress", courierLogo(context, courier::mdmExpress)};
    case RowEntry::sendMaystro: return {ds.sendToMaystro(), "rowSendMaystro", courierLogo(context, courier::maystroDelivery)};
    case RowEntry::sendEcomanager: return {ds.sendToEcomanager(), "rowSendEcomanager", go};
    case RowEntry::printYalidine: return {t.printLabelYalidine(), "rowPrintYalidine", print};
    case RowEntry::cancelYalidine: return {t.cancelLinkWithYalidine(), "rowCancelYalidine", cancel};
    case RowEntry::printEcotrack: return {t.printLabelEcotrack(), "rowPrintEcotrack", print};
    case RowEntry::openEcotrack: return {t.openEcotrack(), "rowOpenEcotrack", open};
    case RowEntry::returnRisk:
        return {t.returnRisk().returnRisk(), "rowReturnRisk", glyphIcon(icons::rounded("warning"), QColor(0xF5, 0x7C, 0x00), 20)};
    case RowEntry::cancelEcotrack: return {t.cancelLinkWithEcotrack(), "rowCancelEcotrack", cancel};
    case RowEntry::printZrexpress:
        return {t.printLabelZrExpress(), "rowPrintZrexpress", courierLogo(context, courier::zrexpress)};
    case RowEntry::cancelZrexpress: return {t.cancelLinkWithZrExpress(), "rowCancelZrexpress", cancel};
    case RowEntry::copyMdmTracking:
        return {ds.copyMdmTrackingId(), "rowCopyMdmTracking", courierLogo(context, courier::mdmExpress)};
    case RowEntry::cancelMdmExpress: return {ds.cancelLinkWithMdmExpress(), "rowCancelMdmExpress", cancel};
    case RowEntry::printMaystro:
        return {t.printLabelMaystro(), "rowPrintMaystro", courierLogo(context, courier::maystroDelivery)};
    case RowEntry::cancelMaystro: return {ds.cancelLinkWithMaystro(), "rowCancelMaystro", cancel};
    case RowEntry::cancelProcolis: return {t.cancelLinkWithProcolis(), "rowCancelProcolis", cancel};
    case RowEntry::printNoest: return {t.printLabelNoest(), "rowPrintNoest", print};
    case RowEntry::openNoest: return {t.openNoest(), "rowOpenNoest", open};
    case RowEntry::cancelNoest: return {t.cancelLinkWithNoest(), "rowCancelNoest", cancel};
    case RowEntry::openEcomanager:
        return {ds.openEcomanager(), "rowOpenEcomanager", glyphIcon(icons::rounded("storefront"), cs.onSurfaceVariant, 20)};
    case RowEntry::cancelEcomanager: return {ds.cancelEcomanagerLink(), "rowCancelEcomanager", cancel};
    }
    return {};
}

}  // namespace

RowDeliveryEntries makeRowDeliveryEntries(DeliveryMenusEnv env)
{
    auto shared = std::make_shared<MenusShared>();
    shared->env = std::move(env);
    return [shared](QMenu& menu, const OrderRef& order, QWidget* context) {
        if (!order)
            return;
        const std::optional<Store> store = currentStore(context);
        for (const RowEntry entry : rowDeliveryEntries(*order, store ? &*store : nullptr)) {
            const RowEntryLook look = rowEntryLook(context, entry);
            QAction* action = menu.addAction(look.icon, look.text);
            action->setObjectName(QString::fromLatin1(look.objectName));
            QObject::connect(action, &QAction::triggered, context,
                             [context, shared, entry, order, s = store.value_or(Store{})] {
                                 runRowEntry(context, shared, entry, *order, s);
                             });
        }
    };
}

}  // namespace selvo::ui
