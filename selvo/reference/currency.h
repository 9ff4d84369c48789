#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

struct Currency final {
    static constexpr std::string_view typeName = "Currency";

    std::string code;
    std::string name;
    std::optional<std::string> symbol;
    std::int64_t decimals = 0;
    Number rate;
    JsonMap metadata;
    DateTime createdAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &Currency::code, model::required);
        v("name", &Currency::name, model::required);
        v("symbol", &Currency::symbol);
        v("decimals", &Currency::decimals, model::required);
        v("rate", &Currency::rate, model::required);
        v("metadata", &Currency::metadata);
        v("createdAt", &Currency::createdAt, model::required);
    }

    [[nodiscard]] const std::string& id() const { return code; }
    [[nodiscard]] static Currency fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Currency&) const = default;
    template <class F>
    [[nodiscard]] Currency copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// Payload types of the generic repository operations; nothing sends them.
struct CurrencyCreate final {
    static constexpr std::string_view typeName = "CurrencyCreate";
    template <class V>
    static constexpr void fields(V&)
    {
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CurrencyCreate&) const = default;
};

struct CurrencyUpdate final {
    static constexpr std::string_view typeName = "CurrencyUpdate";
    std::vector<std::string> setToNull;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &CurrencyUpdate::setToNull, model::notWritten);
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CurrencyUpdate&) const = default;
};

}  // namespace selvo
