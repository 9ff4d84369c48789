#pragma once

// The server requests of the legacy shipping methods' screens and dialogs,
// handed in by their route or opener; `sdkShippingCalls` sends them through
// the SDK.

#include "selvo/core/list_response.h"
#include "selvo/core/stream.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct ShippingCalls final {
    std::function<QCoro::Task<ListResponse<ShippingMethod>>(QString storeId)> listMethods;
    std::function<QCoro::Task<ShippingMethod>(QString id)> findMethod;
    std::function<QCoro::Task<ShippingMethod>(ShippingMethodCreate body)> createMethod;
    std::function<QCoro::Task<ShippingMethod>(ShippingMethodUpdate body, QString id)> updateMethod;
    std::function<QCoro::Task<>(QString id)> removeMethod;
    // Calls `deleted` with the id of each method deleted anywhere until the
    // subscription ends.
    std::function<StreamSubscription(std::function<void(const QString& id)> deleted)> followDeletes;
};

using ShippingCallsRef = std::shared_ptr<const ShippingCalls>;

[[nodiscard]] ShippingCallsRef sdkShippingCalls();

}  // namespace selvo::ui
