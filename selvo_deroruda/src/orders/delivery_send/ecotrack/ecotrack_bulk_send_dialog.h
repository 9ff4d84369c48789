#pragma once

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <vector>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Hands the selected orders of a store to Ecotrack in one go. Reports an empty
// selection or a store without an active Ecotrack integration in a snack bar and
// opens nothing; otherwise completes when the dialog closes.
QCoro::Task<> showBulkSendToEcotrackDialog(QWidget* context, std::vector<Order> orders, Store store,
                                          DeliveryCallsRef calls);

}  // namespace selvo::ui
