#pragma once

// The courier dialogs the delivery menus open. The app uses the live ones; tests
// record the calls. Addresses and the clipboard go through the scope's UrlLauncher.

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace selvo::ui {

class CourierDialogs {
public:
    virtual ~CourierDialogs() = default;

    virtual QCoro::Task<> sendToYalidine(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToYalidine(QWidget* context, std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToEcotrack(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToEcotrack(QWidget* context, std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToProcolis(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> sendToNoest(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> sendToOrderdz(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> sendToZimou(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToZimou(QWidget* context, std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToEcomanager(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToEcomanager(QWidget* context, std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToZrexpress(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToZrexpress(QWidget* context, std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToMdmExpress(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToMdmExpress(QWidget* context, std::function<void()> afterSend,
                                               std::vector<Order> orders, Store store);
    virtual QCoro::Task<> sendToMaystro(QWidget* context, Order order, Store store);
    virtual QCoro::Task<> bulkSendToMaystro(QWidget* context, std::vector<Order> orders, Store store);
    // The direct Zimou Express send of a store in silent mode.
    virtual QCoro::Task<> zimouDirectSend(Order order, Json body);
};

struct DeliveryPlatform {
    std::shared_ptr<CourierDialogs> dialogs = std::make_shared<CourierDialogs>();
};

}  // namespace selvo::ui
