// The shipping price screens' requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"

#include "selvo/reference/country_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/selvo.h"
#include "selvo/shipping_prices/shipping_price_repository.h"

namespace selvo::ui {

ShippingPricesCallsRef sdkShippingPricesCalls()
{
    auto calls = std::make_shared<ShippingPricesCalls>();
    calls->listPrices = [](QString storeId) { return sv.shippingPrices.list(std::move(storeId)); };
    calls->findPrice = [](QString id) { return sv.shippingPrices.find(std::move(id)); };
    calls->createPrice = [](ShippingPriceCreate body) { return sv.shippingPrices.create(std::move(body)); };
    calls->updatePrice = [](ShippingPriceUpdate body, QString id) {
        return sv.shippingPrices.update(std::move(body), std::move(id));
    };
    calls->removePrice = [](QString id) { return sv.shippingPrices.remove(std::move(id)); };
    calls->listCountries = [] { return sv.countries.list(); };
    calls->listStates = [](QString countryCode) {
        return sv.states.list(std::nullopt, std::nullopt, Json::object({{"countryCode", Json(countryCode.toStdString())}}));
    };
    calls->followCreated = [](std::function<void(const ShippingPrice&)> created) {
        return sv.shippingPrices.modelCreateStream().listen(std::move(created));
    };
    calls->followFound = [](std::function<void(const ShippingPrice&)> found) {
        return sv.shippingPrices.modelFindStream().listen(std::move(found));
    };
    calls->followDeleted = [](std::function<void(const QString&)> deleted) {
        return sv.shippingPrices.modelDeleteStream().listen(std::move(deleted));
    };
    calls->methods = sdkShippingCalls();
    return calls;
}

}  // namespace selvo::ui
