#include "selvo/shipping_prices/shipping_state_rates.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ShippingStateRates ShippingStateRates::fromJson(simdjson::dom::element element)
{
    return model::readModel<ShippingStateRates>(element);
}
Json ShippingStateRates::toJson() const { return Json(model::writeModel(*this)); }
std::string ShippingStateRates::toString() const { return model::textForm(*this); }
std::size_t ShippingStateRates::hash() const { return model::hashModel(*this); }

ShippingPriceTable shippingPricesFromFeeList(std::string_view countryCode, const std::vector<std::string>& stateCodes,
                                             const std::vector<std::vector<std::optional<Number>>>& rows)
{
    std::string country(countryCode);
    for (char& c : country)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::vector<OrderedMap<ShippingStateRates>::Entry> states;
    for (std::size_t i = 0; i < rows.size() && i < stateCodes.size(); ++i) {
        if (rows[i].size() < 2)
            continue;
        states.emplace_back(stateCodes[i], ShippingStateRates{.home = rows[i][1], .desk = rows[i][0]});
    }
    return ShippingPriceTable{{country, OrderedMap<ShippingStateRates>(std::move(states))}};
}

}  // namespace selvo
