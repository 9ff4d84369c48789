#include "selvo_deroruda/src/order_delivery_menus/delivery_platform.h"

#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/procolis_send.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/zimou_api.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_bulk_dialog.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_send_panel.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"


namespace selvo::ui {

QCoro::Task<> CourierDialogs::sendToYalidine(QWidget* context, Order order, Store store)
{
    co_await showSendToYalidineDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToYalidine(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToYalidineDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToEcotrack(QWidget* context, Order order, Store store)
{
    co_await showSendToEcotrackDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToEcotrack(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToEcotrackDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToProcolis(QWidget* context, Order order, Store store)
{
    co_await showSendToProcolisDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToNoest(QWidget* context, Order order, Store store)
{
    co_await showSendToNoestDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToOrderdz(QWidget* context, Order order, Store store)
{
    co_await showSendToOrderdzDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToZimou(QWidget* context, Order order, Store store)
{
    co_await showSendToZimouExpressDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToZimou(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToZimouExpressDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToEcomanager(QWidget* context, Order order, Store store)
{
    co_await showSendToEcomanagerDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToEcomanager(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToEcomanagerDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToZrexpress(QWidget* context, Order order, Store store)
{
    co_await showSendToZrexpressDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToZrexpress(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToZrexpressDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToMdmExpress(QWidget* context, Order order, Store store)
{
    co_await showSendToMdmExpressDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToMdmExpress(QWidget* context, std::function<void()> afterSend,
                                                   std::vector<Order> orders, Store store)
{
    co_await showBulkSendToMdmExpressDialog(context, std::move(afterSend), std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::sendToMaystro(QWidget* context, Order order, Store store)
{
    co_await showSendToMaystroDialog(context, std::move(order), std::move(store));
}
QCoro::Task<> CourierDialogs::bulkSendToMaystro(QWidget* context, std::vector<Order> orders, Store store)
{
    co_await showBulkSendToMaystroDialog(context, std::move(orders), std::move(store));
}
QCoro::Task<> CourierDialogs::zimouDirectSend(Order order, Json body)
{
    co_await sendZimouParcel(std::move(order), std::move(body));
}

}  // namespace selvo::ui
