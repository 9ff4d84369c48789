// The order form's requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/orders/order_form/order_form_calls.h"

#include "selvo/products/product_repository.h"
#include "selvo/reference/city_repository.h"
#include "selvo/reference/country_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/selvo.h"
#include "selvo/shipping_prices/shipping_price_repository.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

OrderFormCallsRef sdkOrderFormCalls()
{
    auto calls = std::make_shared<OrderFormCalls>();
    calls->listCountries = [] { return sv.countries.list(); };
    calls->listStates = [](QString countryCode) {
        Json query = Json::object().with("countryCode", Json(countryCode.toStdString()));
        return sv.states.list(std::nullopt, std::nullopt, std::move(query));
    };
    calls->listCities = [](QString countryCode, QString stateCode) {
        Json query = Json::object()
                         .with("countryCode", Json(countryCode.toStdString()))
                         .with("stateCode", Json(stateCode.toStdString()));
        return sv.cities.list(std::nullopt, std::nullopt, std::move(query));
    };
    calls->findShippingPrice = [](QString id) { return sv.shippingPrices.find(std::move(id)); };
    calls->listShippingPrices = [](QString storeId, std::vector<QString> ids) {
        OrderedJson in = OrderedJson::array();
        for (const auto& id : ids)
            in.push_back(id.toStdString());
        Json params = Json::object().with("in", Json(std::move(in)));
        return sv.shippingPrices.list(std::move(storeId), std::move(params));
    };
    calls->findProduct = [](QString productId) { return sv.products.find(std::move(productId)); };
    calls->calculateOrder = [](std::vector<OrderItem> items, QString shippingAddress,
                               std::optional<QString> shippingCountry, QString shippingState,
                               ShippingType shippingType, QString storeId) {
        return sv.orders.calculate(std::move(items), std::move(shippingAddress), std::move(shippingCountry),
                                   std::move(shippingState), shippingType, std::move(storeId));
    };
    calls->createOrder = [](OrderCreate body) { return sv.orders.create(std::move(body)); };
    calls->findOrder = [](QString orderId) { return sv.orders.find(std::move(orderId)); };
    calls->updateOrder = [](OrderUpdate update, QString orderId) {
        return sv.orders.update(std::move(update), std::move(orderId));
    };
    return calls;
}

}  // namespace selvo::ui
