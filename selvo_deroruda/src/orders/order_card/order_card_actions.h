#pragma once

// What pressing a part of the order card does: the status menu, the add-tag
// menu, adding a tag to an order.

#include "selvo/orders/custom_order_tag.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_update.h"

#include <QCoroTask>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace selvo::ui {

struct OrderCardContext;

// The hosts of what other screens own: the tag dialogs of the order statuses
// settings and the tag-entry editor of the orders list. Empty members show a
// notice that the dialog is not available yet.
struct OrderCardHooks final {
    std::function<void(QWidget* context)> showAddCustomTagDialog;
    std::function<void(QWidget* context, const CustomOrderTag& tag)> showDeleteCustomTagDialog;
    std::function<void(QWidget* context, const Order& order, const std::string& tagName)> editCustomOrderTagsHistories;
};

// The hooks the application installs for every card in the root scope (the
// store settings' label dialogs); a card's own hooks come first.
class OrderCardTagDialogs final : public QObject {
    Q_OBJECT
public:
    explicit OrderCardTagDialogs(OrderCardHooks hooks, QObject* parent = nullptr)
        : QObject(parent), hooks(std::move(hooks))
    {
    }
    OrderCardHooks hooks;
};

// The requests of adding a tag, handed in by the card's host.
struct OrderTagCalls final {
    std::function<QCoro::Task<Order>(QString orderId)> findOrder;
    std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)> updateOrder;
};

// The status menu of the order under `at` (global position); choosing an entry
// calls `onUpdate` with the order's id and the update to send.
QMenu* openOrderStatusMenu(QWidget* view, QPoint at, const Order& order, const OrderCardContext& context,
                           std::function<void(std::string orderId, OrderUpdate update)> onUpdate);
// The open status menu follows a newer copy of its order (a teammate moved its
// status meanwhile): its entries as the order stands now, the one highlighted kept.
void showOrderInStatusMenu(QMenu* menu, const Order& order, const OrderCardContext& context);
// The add-tag menu: "Add New Tag", a divider, the store tags not on the order.
QMenu* openAddTagMenu(QWidget* view, QPoint at, const Order& order, const OrderCardContext& context,
                      const OrderCardHooks& hooks, OrderTagCalls calls);

// Appends a tag entry to the order's "customOrderTagHistories": the order is
// read again first, so metadata written meanwhile ("delivery", "history",
// other tags) is kept. A failure shows an error snack bar over `context`.
// True when the server took the change.
QCoro::Task<bool> addTagToOrder(QWidget* context, OrderTagCalls calls, std::string orderId, CustomOrderTag tag,
                                std::string userId);

}  // namespace selvo::ui
