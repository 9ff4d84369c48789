#pragma once

// The server requests of the shipping price screens, handed in by their route
// or opener; `sdkShippingPricesCalls` sends them through the SDK.

#include "selvo/core/list_response.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/core/stream.h"
#include "selvo/reference/country.h"
#include "selvo/reference/state.h"
#include "selvo/shipping_prices/shipping_price.h"
#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once
// it has returned. The follow calls listen until the subscription ends.
struct ShippingPricesCalls final {
    std::function<QCoro::Task<ListResponse<ShippingPrice>>(QString storeId)> listPrices;
    std::function<QCoro::Task<ShippingPrice>(QString id)> findPrice;
    std::function<QCoro::Task<ShippingPrice>(ShippingPriceCreate body)> createPrice;
    std::function<QCoro::Task<ShippingPrice>(ShippingPriceUpdate body, QString id)> updatePrice;
    std::function<QCoro::Task<>(QString id)> removePrice;
    std::function<QCoro::Task<ListResponse<Country>>()> listCountries;
    std::function<QCoro::Task<ListResponse<State>>(QString countryCode)> listStates;
    // Prices created, found (a save's answer too) and deleted anywhere.
    std::function<StreamSubscription(std::function<void(const ShippingPrice&)>)> followCreated;
    std::function<StreamSubscription(std::function<void(const ShippingPrice&)>)> followFound;
    std::function<StreamSubscription(std::function<void(const QString& id)>)> followDeleted;
    // The legacy methods the shipping screen lists without a chosen country.
    ShippingCallsRef methods;
};

using ShippingPricesCallsRef = std::shared_ptr<const ShippingPricesCalls>;

[[nodiscard]] ShippingPricesCallsRef sdkShippingPricesCalls();

}  // namespace selvo::ui
