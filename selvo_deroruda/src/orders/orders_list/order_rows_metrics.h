#pragma once

// What the rows' layout and their pointer handling both use
// (order_rows_view.cpp, order_rows_pointer.cpp only).

#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"

namespace selvo::ui::order_rows {

inline constexpr double kSwipeButton = 80;
inline constexpr qint64 kSwipeMs = 400;
inline constexpr double kPullToRefresh = 80;

// The order a row shows, none for a date separator.
inline const Order* orderIn(const OrderListItem& item)
{
    const auto* row = std::get_if<order_list_item::OrderItem>(&item);
    return row && row->order ? row->order.get() : nullptr;
}

}  // namespace selvo::ui::order_rows
