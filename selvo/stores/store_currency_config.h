#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One currency a store prices in.
struct StoreCurrencyConfig final {
    static constexpr std::string_view typeName = "StoreCurrencyConfig";

    std::string code;  // compared exactly with StoreConfigs::selectedCurrency
    std::string symbol;
    std::int64_t precision = 0;  // decimals
    Number rate = 0;  // written back as read

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &StoreCurrencyConfig::code, model::required);
        v("symbol", &StoreCurrencyConfig::symbol, model::required);
        v("precision", &StoreCurrencyConfig::precision, model::required);
        v("rate", &StoreCurrencyConfig::rate, model::required);
    }

    [[nodiscard]] static StoreCurrencyConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreCurrencyConfig&) const = default;
    template <class F>
    [[nodiscard]] StoreCurrencyConfig copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
