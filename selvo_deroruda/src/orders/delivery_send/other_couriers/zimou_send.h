#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>

#include <functional>

class QWidget;

namespace selvo::ui {

// Zimou Express integration present and active.
[[nodiscard]] bool zimouEnabled(const Store& store);

// The Zimou Express form of one order in a panel; completes once the panel is
// shown, or at once when the store, the order or the wilaya load refuses it.
QCoro::Task<> showSendToZimouExpressDialog(QWidget* context, Order order, Store store);
// The same; `sent` runs once the parcel exists (the panel may be closed by then).
QCoro::Task<> openZimouSendPanel(QWidget* context, Order order, Store store, std::function<void()> sent);

}  // namespace selvo::ui
