#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// The three prices of one state in a shipping price table; null when not set.
// Compares by value.
struct ShippingStateRates final {
    static constexpr std::string_view typeName = "ShippingStateRates";

    std::optional<Number> home;
    std::optional<Number> desk;
    std::optional<Number> pickup;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("home", &ShippingStateRates::home);
        v("desk", &ShippingStateRates::desk);
        v("pickup", &ShippingStateRates::pickup);
    }

    [[nodiscard]] static ShippingStateRates fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingStateRates&) const = default;
};

// Country code (capitals) -> state code -> rates, in the order read.
using ShippingPriceTable = OrderedMap<OrderedMap<ShippingStateRates>>;

// A delivery company's fee list as a table: one row [desk, home] per state, in the
// order of `stateCodes`, under the country code in capitals; pickup stays null. Rows
// with fewer than two elements are skipped, rows past the last state ignored.
[[nodiscard]] ShippingPriceTable shippingPricesFromFeeList(std::string_view countryCode,
                                                           const std::vector<std::string>& stateCodes,
                                                           const std::vector<std::vector<std::optional<Number>>>& rows);

}  // namespace selvo
