#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One country a store sells to.
struct StoreCountryConfig final {
    static constexpr std::string_view typeName = "StoreCountryConfig";

    std::string code;
    std::string name;
    std::string nativeName;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &StoreCountryConfig::code, model::required);
        v("name", &StoreCountryConfig::name, model::required);
        v("nativeName", &StoreCountryConfig::nativeName, model::required);
    }

    [[nodiscard]] static StoreCountryConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreCountryConfig&) const = default;
    template <class F>
    [[nodiscard]] StoreCountryConfig copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
