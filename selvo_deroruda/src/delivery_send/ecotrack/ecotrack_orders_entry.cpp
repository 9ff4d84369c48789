#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_orders_entry.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_send_dialog.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/stores/stores_texts.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace selvo::ui {

namespace {

std::optional<Store> currentStoreFor(const QWidget* widget, const QString& storeId)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(widget);
    if (!stores || !stores->state().store || stores->state().store->id != storeId.toStdString())
        return std::nullopt;
    return stores->state().store;
}

bool sentToACourier(const Order& order)
{
    try {
        return deliveryData(order).has_value();
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

QWidget* createEcotrackOrdersEntry(QString storeId, std::function<std::vector<Order>()> listedOrders, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("ordersEcotrackEntry"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setText(QStringLiteral("Ecotrack"));
    button->setIcon(glyphIcon(icons::rounded("local_shipping", true), RootScope::themeOf(parent).colors.primary, 18));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("ordersEcotrackMenu"));
    button->setMenu(menu);
    QPointer<QToolButton> self(button);
    QObject::connect(menu, &QMenu::aboutToShow, button, [self, menu, storeId, listedOrders] {
        menu->clear();
        const auto& t = storesTexts(self).ordersView();
        const std::vector<Order> orders = listedOrders();
        auto* bulk = menu->addAction(t.sendToEcotrack() + QStringLiteral(" (%1)").arg(orders.size()));
        bulk->setObjectName(QStringLiteral("ecotrackBulkEntry"));
        QObject::connect(bulk, &QAction::triggered, self, [self, storeId, orders] {
            const auto store = currentStoreFor(self, storeId);
            if (!store) {
                showSnackBar(self, storesTexts(self).ordersView().dialogs().ecotrack().yourStoreIsNotConnectedTo());
                return;
            }
            showBulkSendToEcotrackDialog(self, orders, *store);
        });
        menu->addSeparator();
        int listed = 0;
        for (const auto& order : orders) {
            if (sentToACourier(order) || listed == 15)
                continue;
            ++listed;
            const QString name = order.customerName ? QString::fromStdString(*order.customerName) : QString();
            auto* single = menu->addAction(t.sendToEcotrack() + QStringLiteral(": ") + QString::fromStdString(order.id)
                                           + QStringLiteral(" · ") + name);
            single->setObjectName(QStringLiteral("ecotrackSend_") + QString::fromStdString(order.id));
            QObject::connect(single, &QAction::triggered, self, [self, storeId, order] {
                const auto store = currentStoreFor(self, storeId);
                if (!store || !store->integrations.ecotrack || !store->integrations.ecotrack->active) {
                    showSnackBar(self, storesTexts(self).ordersView().dialogs().ecotrack().yourStoreIsNotConnectedTo());
                    return;
                }
                showSendToEcotrackDialog(self, order, *store);
            });
        }
    });
    return button;
}

}  // namespace selvo::ui
