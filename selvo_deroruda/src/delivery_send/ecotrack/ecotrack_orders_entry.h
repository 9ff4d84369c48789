#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace selvo {
struct Order;
}

namespace selvo::ui {

// The orders page's way to the Ecotrack dialogs until the orders list has its
// row and bulk menus: a button whose menu sends one listed order or all of them.
[[nodiscard]] QWidget* createEcotrackOrdersEntry(QString storeId, std::function<std::vector<Order>()> listedOrders,
                                                 QWidget* parent);

}  // namespace selvo::ui
