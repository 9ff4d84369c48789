#include "selvo_deroruda/src/delivery_send/other_couriers/couriers_entry.h"

#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/procolis_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui {

namespace {

using SingleSend = QCoro::Task<> (*)(QWidget*, Order, Store);
using BulkSend = QCoro::Task<> (*)(QWidget*, std::vector<Order>, Store);

// The store read fresh; each dialog then checks its own integration.
QCoro::Task<> withFreshStore(QString storeId, QPointer<QWidget> context, std::function<QCoro::Task<>(QWidget*, Store)> open)
{
    std::optional<Store> store;
    try {
        store = co_await sv.stores.find(storeId);
    } catch (const std::exception& error) {
        qCWarning(courierSendLog) << "Store not read for a courier dialog:" << error.what();
    }
    if (store && context)
        co_await open(context, std::move(*store));
}

}  // namespace

QWidget* otherCouriersOrdersEntry(QString storeId, std::function<std::vector<std::shared_ptr<const Order>>()> pageOrders,
                                  QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("otherCouriersEntry"));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setText(QStringLiteral("Zimou · Noest · Ecomanager · OrderDZ · Procolis · ZR · Maystro · MDM"));
    button->setIcon(glyphIcon(icons::rounded("local_shipping"), RootScope::themeOf(parent).colors.primary, 18));
    QObject::connect(button, &QPushButton::clicked, button, [button, storeId, pageOrders] {
        const auto& v = i18n::translationsOf(button).ordersView();
        QPointer<QWidget> context(button->window());
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("otherCouriersMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        std::vector<Order> all;
        for (const auto& ref : pageOrders())
            if (ref)
                all.push_back(*ref);
        const std::pair<QString, SingleSend> singles[] = {
            {v.deliveryServices().sendToZimouExpress(), &showSendToZimouExpressDialog},
            {v.sendToNoest(), &showSendToNoestDialog},
            {v.deliveryServices().sendToEcomanager(), &showSendToEcomanagerDialog},
            {v.sendToOrderDZ(), &showSendToOrderdzDialog},
            {v.sendToProcolis(), &showSendToProcolisDialog},
            {v.deliveryServices().sendToZrExpress(), &showSendToZrexpressDialog},
            {v.deliveryServices().sendToMaystro(), &showSendToMaystroDialog},
            {v.deliveryServices().sendToMdmExpress(), &showSendToMdmExpressDialog}};
        for (const auto& [title, send] : singles) {
            QMenu* sub = menu->addMenu(title);
            for (std::size_t i = 0; i < all.size() && i < 8; ++i) {
                const Order order = all[i];
                const QString label = qtext(order.id) + QStringLiteral(" · ") + qtext(order.customerName.value_or(""));
                QObject::connect(sub->addAction(label), &QAction::triggered, button, [storeId, order, context, send = send] {
                    withFreshStore(storeId, context, [order, send](QWidget* where, Store store) {
                        return send(where, order, std::move(store));
                    });
                });
            }
            sub->setEnabled(!all.empty());
        }
        menu->addSeparator();
        const std::pair<QString, BulkSend> bulks[] = {
            {v.deliveryServices().sendToZimouExpress() + QStringLiteral(" (") + QString::number(all.size()) + QLatin1Char(')'),
             &showBulkSendToZimouExpressDialog},
            {v.deliveryServices().sendToEcomanager() + QStringLiteral(" (") + QString::number(all.size()) + QLatin1Char(')'),
             &showBulkSendToEcomanagerDialog},
            {v.deliveryServices().sendToZrExpress() + QStringLiteral(" (") + QString::number(all.size()) + QLatin1Char(')'),
             &showBulkSendToZrexpressDialog},
            {v.deliveryServices().sendToMaystro() + QStringLiteral(" (") + QString::number(all.size()) + QLatin1Char(')'),
             &showBulkSendToMaystroDialog},
            {v.deliveryServices().sendToMdmExpressBulk() + QStringLiteral(" (") + QString::number(all.size()) + QLatin1Char(')'),
             [](QWidget* where, std::vector<Order> orders, Store store) {
                 return showBulkSendToMdmExpressDialog(where, {}, std::move(orders), std::move(store));
             }}};
        for (const auto& [title, send] : bulks) {
            QAction* action = menu->addAction(title);
            action->setEnabled(all.size() > 1);
            QObject::connect(action, &QAction::triggered, button, [storeId, all, context, send = send] {
                withFreshStore(storeId, context, [all, send](QWidget* where, Store store) {
                    return send(where, all, std::move(store));
                });
            });
        }
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

}  // namespace selvo::ui
