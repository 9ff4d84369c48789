#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_entry.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_send_panel.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui {

namespace {

// The store, read fresh, when its Yalidine integration is present and active.
QCoro::Task<std::optional<Store>> yalidineStoreOf(QString storeId, QPointer<QWidget> context)
{
    std::optional<Store> store;
    try {
        store = co_await sv.stores.find(storeId);
    } catch (const std::exception& error) {
        qWarning() << "Store not read for Yalidine:" << error.what();
    }
    if (!context)
        co_return std::nullopt;
    if (!store || !store->integrations.yalidine || !store->integrations.yalidine->active) {
        showErrorSnackBar(context, i18n::translationsOf(context).yalidine().bulkSend().yalidineIsNotConnectedToStore());
        co_return std::nullopt;
    }
    co_return store;
}

QCoro::Task<> openYalidineSend(QString storeId, Order order, QPointer<QWidget> context)
{
    const std::optional<Store> store = co_await yalidineStoreOf(storeId, context);
    if (store && context)
        co_await showSendToYalidineDialog(context, std::move(order), *store);
}

QCoro::Task<> openYalidineBulk(QString storeId, std::vector<Order> orders, QPointer<QWidget> context)
{
    const std::optional<Store> store = co_await yalidineStoreOf(storeId, context);
    if (store && context)
        co_await showBulkSendToYalidineDialog(context, std::move(orders), *store);
}

}  // namespace

QWidget* yalidineOrdersEntry(QString storeId, std::function<std::vector<std::shared_ptr<const Order>>()> pageOrders,
                             QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("yalidineEntry"));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setText(QStringLiteral("Yalidine"));
    button->setIcon(glyphIcon(icons::rounded("local_shipping"), RootScope::themeOf(parent).colors.primary, 18));
    QObject::connect(button, &QPushButton::clicked, button, [button, storeId, pageOrders] {
        const auto& t = i18n::translationsOf(button).yalidine().handover();
        QPointer<QWidget> context(button->window());
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("yalidineEntryMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        std::vector<Order> all;
        int offered = 0;
        for (const auto& ref : pageOrders()) {
            if (!ref)
                continue;
            all.push_back(*ref);
            // The row entry: orders not yet handed to a courier.
            if (offered >= 8 || !ref->metadata["delivery"].isNull())
                continue;
            ++offered;
            const Order order = *ref;
            const QString label = t.sendToYalidine() + QStringLiteral(" — ") + QString::fromStdString(order.id) + QStringLiteral(" · ")
                                  + QString::fromStdString(order.customerName.value_or(""));
            QObject::connect(menu->addAction(label), &QAction::triggered, button,
                             [storeId, order, context] { openYalidineSend(storeId, order, context); });
        }
        if (offered == 0)
            menu->addAction(t.noUnsentOrder())->setEnabled(false);
        menu->addSeparator();
        QAction* bulk = menu->addAction(t.sendOrdersToYalidine(qint64(all.size())));
        bulk->setObjectName(QStringLiteral("yalidineBulkEntry"));
        bulk->setEnabled(!all.empty());
        QObject::connect(bulk, &QAction::triggered, button,
                         [storeId, all, context] { openYalidineBulk(storeId, all, context); });
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

}  // namespace selvo::ui
