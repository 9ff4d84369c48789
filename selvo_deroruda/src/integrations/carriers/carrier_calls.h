#pragma once

// The server requests of the delivery-company cards, dialogs, wizards and the
// rates copy, handed in by their opener (the courier registry, the store
// overview's route); `sdkCarrierCalls` sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/core/http_types.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/integrations/procolis_delivery_integration.h"
#include "selvo/reference/state.h"
#include "selvo/shipping_prices/shipping_price.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace selvo::ui::integrations {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct CarrierCalls final {
    // The API's own requests, as the store's integration routes take them.
    std::function<QCoro::Task<HttpResponse>(HttpRequest request)> send;
    std::function<QCoro::Task<HttpResponse>(QString path, QueryPairs query)> get;
    std::function<QCoro::Task<HttpResponse>(QString path, Json body)> post;
    // The API's address.
    std::function<QString()> apiBaseUrl;
    std::function<QCoro::Task<EcotrackFinanceData>(EcotrackDeliveryIntegration integration, std::string storeId)>
        ecotrackFinance;
    std::function<QCoro::Task<EcotrackStatisticsData>(EcotrackDeliveryIntegration integration, std::string storeId)>
        ecotrackStatistics;
    std::function<QCoro::Task<EcotrackSyncResult>(EcotrackDeliveryIntegration integration, std::string storeId)>
        ecotrackSync;
    std::function<QCoro::Task<EcotrackLoginTokenResult>(QString baseUrl, QString email, QString password)>
        ecotrackToken;
    std::function<QCoro::Task<MdmExpressProvisionResult>(QString password, QString username)> mdmExpressApiKey;
    std::function<QCoro::Task<FeeTable>(ProcolisDeliveryIntegration integration, std::string storeId)> procolisFees;
    std::function<QCoro::Task<ListResponse<State>>(QString countryCode)> listStates;
    std::function<QCoro::Task<ShippingPrice>(ShippingPriceCreate body)> createShippingPrice;
    // The store's shipping prices, `params` (equality filters) over its id.
    std::function<QCoro::Task<ListResponse<ShippingPrice>>(QString storeId, Json params)> listShippingPrices;
};

using CarrierCallsRef = std::shared_ptr<const CarrierCalls>;

[[nodiscard]] CarrierCallsRef sdkCarrierCalls();

}  // namespace selvo::ui::integrations
