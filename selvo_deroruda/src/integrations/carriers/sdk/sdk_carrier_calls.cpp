// The carriers' requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/core/http_client.h"
#include "selvo/reference/state_repository.h"
#include "selvo/selvo.h"
#include "selvo/shipping_prices/shipping_price_repository.h"

namespace selvo::ui::integrations {

namespace {

// One request of a courier API bound to the client; the API object lives in
// the frame until its request answered.
template <typename Api, typename Integration, typename Result>
QCoro::Task<Result> request(Integration integration, std::string storeId, QCoro::Task<Result> (Api::*call)())
{
    Api api(std::move(integration), std::move(storeId), sv.client);
    auto asking = (api.*call)();
    co_return co_await std::move(asking);
}

}  // namespace

CarrierCallsRef sdkCarrierCalls()
{
    auto calls = std::make_shared<CarrierCalls>();
    calls->send = [](HttpRequest request) { return sv.client.send(std::move(request)); };
    calls->get = [](QString path, QueryPairs query) { return sv.client.get(std::move(path), std::move(query)); };
    calls->post = [](QString path, Json body) { return sv.client.post(std::move(path), std::move(body)); };
    calls->apiBaseUrl = [] { return sv.client.baseUrl(); };
    calls->ecotrackFinance = [](EcotrackDeliveryIntegration integration, std::string storeId) {
        return request(std::move(integration), std::move(storeId), &EcotrackDeliveryIntegrationApi::getFinancialData);
    };
    calls->ecotrackStatistics = [](EcotrackDeliveryIntegration integration, std::string storeId) {
        return request(std::move(integration), std::move(storeId), &EcotrackDeliveryIntegrationApi::getStatistics);
    };
    calls->ecotrackSync = [](EcotrackDeliveryIntegration integration, std::string storeId) {
        return request(std::move(integration), std::move(storeId), &EcotrackDeliveryIntegrationApi::triggerSync);
    };
    calls->ecotrackToken = [](QString baseUrl, QString email, QString password) {
        return sv.actions.createTokenForEcotrackByEmailAndPassword(std::move(baseUrl), std::move(email),
                                                                   std::move(password));
    };
    calls->mdmExpressApiKey = [](QString password, QString username) {
        return sv.actions.createMdmExpressApiKeyFromUserLogin(std::move(password), std::move(username));
    };
    calls->procolisFees = [](ProcolisDeliveryIntegration integration, std::string storeId) {
        return request(std::move(integration), std::move(storeId), &ProcolisDeliveryIntegrationApi::getDeliveryFees);
    };
    calls->listStates = [](QString countryCode) {
        return sv.states.list({}, {}, Json::object({{"countryCode", Json(countryCode.toStdString())}}));
    };
    calls->createShippingPrice = [](ShippingPriceCreate body) { return sv.shippingPrices.create(std::move(body)); };
    calls->listShippingPrices = [](QString storeId, Json params) {
        return sv.shippingPrices.list(std::move(storeId), std::move(params));
    };
    return calls;
}

}  // namespace selvo::ui::integrations
