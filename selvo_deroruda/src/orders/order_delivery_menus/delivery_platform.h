#pragma once

// The courier dialogs the delivery menus open. The live ones are those of the
// courier registry above the menus; tests record the calls. Addresses and the
// clipboard go through the scope's UrlLauncher.

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QWidget;

namespace selvo::ui {

class CourierDialogs {
public:
    virtual ~CourierDialogs() = default;

    // The send dialog of one order for the courier of `key` (its delivery service key).
    virtual QCoro::Task<> sendOne(QWidget* context, std::string_view key, Order order, Store store);
    // The courier's bulk send; `afterSend` runs after a send went through when
    // the courier's dialog reports it.
    virtual QCoro::Task<> sendMany(QWidget* context, std::string_view key, std::vector<Order> orders, Store store,
                                   std::function<void()> afterSend = {});
};

struct DeliveryPlatform {
    std::shared_ptr<CourierDialogs> dialogs = std::make_shared<CourierDialogs>();
};

}  // namespace selvo::ui
