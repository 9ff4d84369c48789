#pragma once

// The dialogs that report one order to the store's Meta or TikTok pixel by
// hand: the merchant picks the event; the server does the rest.

#include "selvo/core/json.h"
#include "selvo/integrations/pixel_events.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// The request that reports one event of one order, handed in by the caller.
using SendMetaPixelEvent = std::function<QCoro::Task<Json>(MetaPixelEvent event, QString orderId, QString storeId)>;
using SendTiktokPixelEvent =
    std::function<QCoro::Task<Json>(TiktokPixelEvent event, QString orderId, QString storeId)>;

// Complete once the dialog has closed; a send always closes it with one snack
// bar (success or "Error sending event: …").
QCoro::Task<> showMetaPixelEventDialog(QWidget* context, const Order& order, const Store& store,
                                       SendMetaPixelEvent send);
QCoro::Task<> showTiktokPixelEventDialog(QWidget* context, const Order& order, const Store& store,
                                         SendTiktokPixelEvent send);

}  // namespace selvo::ui
