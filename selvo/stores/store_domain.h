#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A custom domain attached to a store.
struct StoreDomain final {
    static constexpr std::string_view typeName = "StoreDomain";

    std::string name;
    std::optional<DateTime> verifiedAt;  // set once the domain is verified
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &StoreDomain::name, model::required);
        v("verifiedAt", &StoreDomain::verifiedAt);
        v("metadata", &StoreDomain::metadata);
    }

    [[nodiscard]] static StoreDomain fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreDomain&) const = default;
    template <class F>
    [[nodiscard]] StoreDomain copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
