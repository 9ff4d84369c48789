#pragma once

#include "selvo/orders/order.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace selvo::ui {

// The orders page's way to the Zimou Express, Noest, Ecomanager, OrderDZ,
// Procolis, ZR Express, Maystro and MDM Express dialogs until the orders list has
// its row and bulk menus: a button whose menu holds, per courier, the single send
// of up to eight orders of the page and, for Zimou Express, Ecomanager, ZR
// Express, Maystro and MDM Express, the bulk send of all of them. The store
// is read fresh on use.
[[nodiscard]] QWidget* otherCouriersOrdersEntry(QString storeId,
                                                std::function<std::vector<std::shared_ptr<const Order>>()> pageOrders,
                                                QWidget* parent);

}  // namespace selvo::ui
