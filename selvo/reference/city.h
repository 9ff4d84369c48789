#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

struct City final {
    static constexpr std::string_view typeName = "City";

    std::string countryCode;
    std::string stateCode;
    std::string name;
    JsonMap metadata;
    std::optional<OrderedMap<std::string>> locales;
    DateTime createdAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("countryCode", &City::countryCode, model::required);
        v("stateCode", &City::stateCode, model::required);
        v("name", &City::name, model::required);
        v("metadata", &City::metadata);
        v("locales", &City::locales);
        v("createdAt", &City::createdAt, model::required);
    }

    // "DZ-16-Bab Ezzouar".
    [[nodiscard]] std::string id() const { return countryCode + "-" + stateCode + "-" + name; }
    [[nodiscard]] static City fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const City&) const = default;
    template <class F>
    [[nodiscard]] City copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// Payload types of the generic repository operations; nothing sends them.
struct CityCreate final {
    static constexpr std::string_view typeName = "CityCreate";
    template <class V>
    static constexpr void fields(V&)
    {
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CityCreate&) const = default;
};

struct CityUpdate final {
    static constexpr std::string_view typeName = "CityUpdate";
    std::vector<std::string> setToNull;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &CityUpdate::setToNull, model::notWritten);
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CityUpdate&) const = default;
};

}  // namespace selvo
