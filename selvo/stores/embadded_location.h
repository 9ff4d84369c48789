#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A map position. `long_` travels as "long".
struct EmbaddedLocation final {
    static constexpr std::string_view typeName = "EmbaddedLocation";

    std::optional<std::string> geohash;
    double lat = 0;
    double long_ = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("geohash", &EmbaddedLocation::geohash);
        v("lat", &EmbaddedLocation::lat, model::required);
        v("long", &EmbaddedLocation::long_, model::required);
    }

    [[nodiscard]] static EmbaddedLocation fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EmbaddedLocation&) const = default;
    template <class F>
    [[nodiscard]] EmbaddedLocation copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
