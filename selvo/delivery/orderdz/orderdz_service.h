#pragma once

// OrderDZ through the platform: the order is handed over by its ids, through
// the hand-over guard; the server marks the order itself.

#include "selvo/orders/order.h"

#include <QCoroTask>

#include <string>

namespace selvo {

// Whether the order's `orderdz` mark says it was sent (a mark that is no object is not).
[[nodiscard]] bool orderdzSent(const Order& order);

// `POST …/orderdz/send` with the store's and the order's ids; any accepted
// answer is the hand-over. Guard outcomes and failures are thrown.
QCoro::Task<> sendOrderdzOrder(Order order, std::string storeId);

}  // namespace selvo
