#pragma once

// What the orders list does to its orders from a row's "more" menu and from
// the selection toolbar: contact the customer, payment links, pixel events,
// deletion, status changes, assignment, dispatch, and the tag history dialog.

#include "selvo/integrations/pixel_events.h"
#include "selvo/orders/order_status.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_calls.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <QCoroTask>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace selvo {
struct Store;
}

namespace selvo::ui {

// The screen the actions work for. Its functions are only called while
// `screen` lives.
struct OrderListActionsHost final {
    QPointer<QWidget> screen;  // dialogs, menus and snack bars stand over it
    QString storeId;  // the screen's store (its route's); empty: whichever is current
    std::function<std::vector<OrderRef>()> selectedOrders;  // in selection order
    // The holder's copy of an order (none when it holds none): what a row's entry acts on once chosen.
    std::function<OrderRef(const std::string& orderId)> latestOrder;
    std::function<void()> clearSelection;
    QString trackingBaseUrl;  // empty: the build's
    std::function<QIcon(OrderStatus)> statusIcon;  // the status entries' icons; none when empty
    ListActionsCallsRef calls;  // the server requests; never null
};

// The current store of the stores holder above `view`.
[[nodiscard]] std::optional<Store> currentStoreOf(const QWidget* view);
// The holder's current store while it is the host's screen's; none while
// another is current (a store switch on its way).
[[nodiscard]] std::optional<Store> currentStoreOf(const OrderListActionsHost& host);

// --- row actions ---
// Fills `menu` for one order; `deliveryEntries` adds the courier part between
// the second and third dividers (nothing when empty).
void fillRowActionsMenu(QMenu& menu, const OrderListActionsHost& host, const OrderRef& order,
                        const std::function<void(QMenu&)>& deliveryEntries);
// Opens the row menu at `globalAt`; it follows the current store while open.
QMenu* openRowActionsMenu(const OrderListActionsHost& host, const OrderRef& order, QPoint globalAt,
                          std::function<void(QMenu&)> deliveryEntries);
void callCustomer(QWidget* context, const Order& order);
// Completes when the SMS dialog has closed.
QCoro::Task<> sendSmsDialog(OrderListActionsHost host, Order order);
void sendSms(QWidget* context, const QString& message, const std::vector<QString>& phones);
QCoro::Task<> createPaymentLink(OrderListActionsHost host, Order order);
// Returns at once.
void showDeleteOrderDialog(const OrderListActionsHost& host, const Order& order);

// --- bulk actions ---
// The selection toolbar's "More" menu: "Change Status", assign, dispatch,
// "Delete Selected", then the pixel events submenu.
void fillBulkActionsMenu(QMenu& menu, const OrderListActionsHost& host);
// "delete", "assign" or "dispatch"; nothing for an empty selection or another text.
void handleBulkAction(const OrderListActionsHost& host, const QString& action);
void showStatusChangeDialog(const OrderListActionsHost& host, OrderStatus status);
// How far a walk over the selection got: the orders done, and the failure that
// stopped it at the next one (none: all done).
struct BulkWalk final {
    std::int64_t done = 0;
    std::exception_ptr failure;
};
// Sends the status to each order in turn, each answer awaited before the next;
// the first failure ends the run.
QCoro::Task<BulkWalk> changeOrdersStatus(ListActionsCallsRef calls, std::vector<OrderRef> orders, OrderStatus status);
void showAssignDialog(const OrderListActionsHost& host);
void showDispatchDialog(const OrderListActionsHost& host);
void showAssignDialogForSingleOrder(const OrderListActionsHost& host, const Order& order);

// --- bulk pixel events ---
// Adds "Send Meta Pixel Events" when a pixel integration is usable.
void addBulkPixelEventsMenu(QMenu& menu, const OrderListActionsHost& host);
void sendBulkMetaPixelEvents(const OrderListActionsHost& host, MetaPixelEvent event);
void sendBulkTiktokPixelEvents(const OrderListActionsHost& host, TiktokPixelEvent event);

// --- tag history ---
// The dialog of one tag's entry on the order; completes when it has closed.
QCoro::Task<> editCustomOrderTagsHistories(OrderListActionsHost host, Order order, std::string tagName);

}  // namespace selvo::ui
