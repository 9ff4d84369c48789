#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A provider of the models catalogue.
struct ProviderRegistryRow final {
    static constexpr std::string_view typeName = "ProviderRegistryRow";

    std::string slug;
    std::string kind;
    std::string baseUrl;
    std::optional<std::string> displayName;
    std::optional<std::string> name;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("slug", &ProviderRegistryRow::slug, model::required);
        v("kind", &ProviderRegistryRow::kind, model::required);
        v("baseUrl", &ProviderRegistryRow::baseUrl, model::required);
        v("displayName", &ProviderRegistryRow::displayName, model::omitNull);
        v("name", &ProviderRegistryRow::name, model::omitNull);
    }

    [[nodiscard]] static ProviderRegistryRow fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProviderRegistryRow&) const = default;
};

}  // namespace selvo
