#pragma once

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Reviews one order's Ecotrack parcel in a side panel (a sheet on narrow
// windows) and creates it at Ecotrack on submit. Completes once the panel is
// open; the store must have an Ecotrack integration.
QCoro::Task<> showSendToEcotrackDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

}  // namespace selvo::ui
