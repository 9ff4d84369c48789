#pragma once

// Steps on the orders list shared by the dialog sweep's tables: its rows, a
// row's menu button, two orders selected and a button of their bar.

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace selvo::ui::testing {

// Two orders of the list selected: its bar of bulk actions.
inline void selectTwoOrders()
{
    OrdersView* view = nullptr;
    selvo::testing::waitUntil([&] { return (view = visible<OrdersView>()) && view->bloc().state().status == FetchStatus::loaded; }, 10000);
    if (!view || !view->bloc().state().orders)
        return;
    int selected = 0;
    for (const OrderRef& order : *view->bloc().state().orders) {
        if (selected == 2)
            break;
        // Still selected from the case's last press: a click would take it out.
        if (view->selectedIds().count(order->id)) {
            ++selected;
            continue;
        }
        if (const auto rect = view->rows()->partRect(order->id, OrderCardTarget::selection)) {
            QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, rect->center());
            ++selected;
        }
    }
    selvo::testing::waitUntil([] { return visible<QWidget>(QStringLiteral("ordersSelectionRow")) != nullptr; }, 3000);
}

// The orders list's rows and their first order for which `part` gives a rectangle.
inline std::optional<QRect> firstOrderPart(QWidget* view, const std::function<std::optional<QRect>(OrderRowsView*, const std::string&)>& part)
{
    auto* rows = qobject_cast<OrderRowsView*>(view);
    OrdersView* orders = visible<OrdersView>();
    if (!rows || !orders || orders->bloc().state().status != FetchStatus::loaded || !orders->bloc().state().orders)
        return std::nullopt;
    for (const OrderRef& order : *orders->bloc().state().orders)
        if (auto rect = part(rows, order->id))
            return rect;
    return std::nullopt;
}

inline QWidget* orderRows()
{
    OrdersView* view = visible<OrdersView>();
    return view ? view->rows() : nullptr;
}

// A button of the orders' selection bar, two orders selected first.
inline std::function<QWidget*()> selectionButton(const QString& name)
{
    return [name]() -> QWidget* {
        if (!visible<QAbstractButton>(name))
            selectTwoOrders();
        return visible<QAbstractButton>(name);
    };
}

// The first order's menu button.
inline std::optional<QRect> orderRowMenu(QWidget* view)
{
    return firstOrderPart(view, [](OrderRowsView* rows, const std::string& id) { return rows->rowMenuRect(id); });
}

}  // namespace selvo::ui::testing
