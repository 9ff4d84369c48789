#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/embadded_location.h"

namespace selvo {

// A postal address: a store's own location or one of its branches.
struct EmbaddedAddress final {
    static constexpr std::string_view typeName = "EmbaddedAddress";

    std::optional<std::string> city;
    std::optional<std::string> state;
    std::optional<std::string> country;
    std::optional<std::string> street;
    std::optional<std::string> zip;
    std::optional<EmbaddedLocation> location;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("city", &EmbaddedAddress::city);
        v("state", &EmbaddedAddress::state);
        v("country", &EmbaddedAddress::country);
        v("street", &EmbaddedAddress::street);
        v("zip", &EmbaddedAddress::zip);
        v("location", &EmbaddedAddress::location);
        v("metadata", &EmbaddedAddress::metadata);
    }

    [[nodiscard]] static EmbaddedAddress fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EmbaddedAddress&) const = default;
    template <class F>
    [[nodiscard]] EmbaddedAddress copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
