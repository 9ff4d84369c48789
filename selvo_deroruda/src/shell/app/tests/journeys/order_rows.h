#pragma once

// Steps on the orders list that several journeys take.

#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"

namespace selvo::ui::testing {

// The shown orders list once its first page is in.
inline OrdersView* loadedOrders()
{
    OrdersView* view = nullptr;
    selvo::testing::waitUntil(
        [&] { return (view = Journey::shown<OrdersView>()) && view->bloc().state().status == FetchStatus::loaded; }, 10000);
    return view && view->bloc().state().status == FetchStatus::loaded ? view : nullptr;
}

// The order as the list holds it; null when it is not listed.
inline OrderRef orderIn(const OrdersView* view, const std::string& id)
{
    if (view->bloc().state().orders)
        for (const OrderRef& order : *view->bloc().state().orders)
            if (order->id == id)
                return order;
    return {};
}

// Clicks a part of an order's painted row; `atEnd` clicks the row's menu
// button at the end of its line of cells.
inline void clickOrderRow(OrdersView* view, const std::string& id, OrderCardTarget part, bool atEnd = false)
{
    std::optional<QRect> rect;
    // Aimed once the rows stand still: a row growing in above moves this one
    // between the aim and the click.
    ASSERT_TRUE(selvo::testing::waitUntil(
        [&] { return !view->rows()->isMoving() && (rect = view->rows()->partRect(id, part)).has_value(); }))
        << "order " << id << " is not shown, or its rows keep moving";
    const bool rtl = view->layoutDirection() == Qt::RightToLeft;
    const QPoint at = atEnd ? QPoint(rtl ? rect->left() + 20 : rect->right() - 20, rect->top() + 24) : rect->center();
    Journey::clickAt(view->rows()->viewport(), at);
}

// Opens the status menu of an order's row and picks the first status after the first entry.
inline void pickNextStatus(OrdersView* view, const std::string& id)
{
    ASSERT_NO_FATAL_FAILURE(clickOrderRow(view, id, OrderCardTarget::statusButton));
    QMenu* menu = Journey::waitShown<QMenu>(QStringLiteral("orderStatusMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* next = nullptr;
    for (QAction* action : menu->actions())
        if (!next && action->isEnabled() && !action->isSeparator() && action != menu->actions().value(0))
            next = action;
    ASSERT_NE(next, nullptr);
    Journey::clickAt(menu, menu->actionGeometry(next).center());
}

}  // namespace selvo::ui::testing
