#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/custom_status_mapping.h"
#include "selvo/stores/store_country_config.h"
#include "selvo/stores/store_currency_config.h"
#include "selvo/stores/store_language_config.h"

#include <concepts>

namespace selvo {

// A store's locale and order-workflow settings. Settings screens change a copy:
//   configs.copyWith([](StoreConfigs& c) { c.selectedCountry = std::nullopt; })
// Fields left alone keep their values; an optional selection set to nullopt is cleared.
struct StoreConfigs final {
    static constexpr std::string_view typeName = "StoreConfigs";

    List<StoreCurrencyConfig> currencies;  // required on reading, unlike the other lists
    std::optional<std::string> selectedCurrency;  // a currency code
    List<StoreLanguageConfig> languages;
    std::optional<std::string> defaultLanguage;  // a language code
    List<StoreCountryConfig> countries;
    std::optional<std::string> selectedCountry;  // a country code
    List<CustomStatusMapping> customStatusMappings;  // in presentation order
    bool customStatusEnabled = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("currencies", &StoreConfigs::currencies, model::required);
        v("selectedCurrency", &StoreConfigs::selectedCurrency);
        v("languages", &StoreConfigs::languages);
        v("defaultLanguage", &StoreConfigs::defaultLanguage);
        v("countries", &StoreConfigs::countries);
        v("selectedCountry", &StoreConfigs::selectedCountry);
        v("customStatusMappings", &StoreConfigs::customStatusMappings);
        v("customStatusEnabled", &StoreConfigs::customStatusEnabled);
    }

    [[nodiscard]] static StoreConfigs fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreConfigs&) const = default;
    template <class F>
    [[nodiscard]] StoreConfigs copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The first currency whose code equals selectedCurrency exactly; none when there
// are no configs, no selection or no match (there is no fall-back).
[[nodiscard]] std::optional<StoreCurrencyConfig> getCurrency(const std::optional<StoreConfigs>& configs);
// The symbol of getCurrency, or the empty text.
[[nodiscard]] std::string getCurrencySymbol(const std::optional<StoreConfigs>& configs);

// The same for anything holding `configs` (a Store).
template <class S>
    requires requires(const S& store) {
        { store.configs } -> std::convertible_to<const std::optional<StoreConfigs>&>;
    }
[[nodiscard]] std::optional<StoreCurrencyConfig> getCurrency(const S& store)
{
    return getCurrency(store.configs);
}

template <class S>
    requires requires(const S& store) {
        { store.configs } -> std::convertible_to<const std::optional<StoreConfigs>&>;
    }
[[nodiscard]] std::string getCurrencySymbol(const S& store)
{
    return getCurrencySymbol(store.configs);
}

}  // namespace selvo
