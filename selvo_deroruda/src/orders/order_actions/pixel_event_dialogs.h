#pragma once

// The dialogs that report one order to the store's Meta or TikTok pixel by
// hand: the merchant picks the event; the server does the rest.

#include <QCoroTask>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Complete once the dialog has closed; a send always closes it with one snack
// bar (success or "Error sending event: …").
QCoro::Task<> showMetaPixelEventDialog(QWidget* context, const Order& order, const Store& store);
QCoro::Task<> showTiktokPixelEventDialog(QWidget* context, const Order& order, const Store& store);

}  // namespace selvo::ui
