#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The wallet a user carries: its balance is always held and written as a fraction.
struct EmbaddedWallet final {
    static constexpr std::string_view typeName = "EmbaddedWallet";

    std::string currency = "DZD";
    double balance = 0.0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("currency", &EmbaddedWallet::currency);
        v("balance", &EmbaddedWallet::balance);
    }

    [[nodiscard]] static EmbaddedWallet fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EmbaddedWallet&) const = default;
    template <class F>
    [[nodiscard]] EmbaddedWallet copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
