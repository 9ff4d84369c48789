#pragma once

#include "selvo/orders/order.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace selvo::ui {

// The orders page's way to the Yalidine dialogs until the orders list lands: a
// button whose menu sends one not-yet-sent order of the page (the row entry) or
// every order the page holds (the bulk entry). The store is read fresh on use.
[[nodiscard]] QWidget* yalidineOrdersEntry(QString storeId,
                                           std::function<std::vector<std::shared_ptr<const Order>>()> pageOrders,
                                           QWidget* parent);

}  // namespace selvo::ui
