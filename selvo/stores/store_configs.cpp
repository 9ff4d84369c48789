#include "selvo/stores/store_configs.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreConfigs StoreConfigs::fromJson(simdjson::dom::element element) { return model::readModel<StoreConfigs>(element); }
Json StoreConfigs::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreConfigs::toString() const { return model::textForm(*this); }
std::size_t StoreConfigs::hash() const { return model::hashModel(*this); }

std::optional<StoreCurrencyConfig> getCurrency(const std::optional<StoreConfigs>& configs)
{
    if (!configs || !configs->selectedCurrency)
        return std::nullopt;
    for (const auto& currency : configs->currencies)
        if (currency.code == *configs->selectedCurrency)
            return currency;
    return std::nullopt;
}

std::string getCurrencySymbol(const std::optional<StoreConfigs>& configs)
{
    const auto currency = getCurrency(configs);
    return currency ? currency->symbol : std::string();
}

}  // namespace selvo
