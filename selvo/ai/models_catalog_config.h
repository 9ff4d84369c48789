#pragma once

#include "selvo/ai/model_catalog_row.h"
#include "selvo/ai/provider_registry_row.h"
#include "selvo/core/model/model.h"

namespace selvo {

// The models catalogue of the remote configuration: the providers and the model
// rows in catalogue order, with the lookups and capability tests of the model
// pickers.
struct ModelsCatalogConfig final {
    static constexpr std::string_view typeName = "ModelsCatalogConfig";

    List<ProviderRegistryRow> providers;
    List<ModelCatalogRow> data;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("providers", &ModelsCatalogConfig::providers);
        v("data", &ModelsCatalogConfig::data);
    }

    [[nodiscard]] static ModelsCatalogConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ModelsCatalogConfig&) const = default;

    // Trimmed, lower case, one leading "models/" removed.
    [[nodiscard]] static std::string canonicalModelId(std::string_view id);
    // The first row whose canonical id matches the canonical form of `id`.
    [[nodiscard]] std::optional<ModelCatalogRow> modelById(std::string_view id) const;
    // Every provider's slug in provider order (empty lists kept), then slugs that
    // only rows name, each with its rows in catalogue order.
    [[nodiscard]] OrderedMap<List<ModelCatalogRow>> modelsByProviderSlug() const;

    [[nodiscard]] static bool rowSupportsText(const ModelCatalogRow& row);
    [[nodiscard]] static bool rowSupportsImage(const ModelCatalogRow& row);
    [[nodiscard]] static bool rowSupportsSpeech(const ModelCatalogRow& row);
};

}  // namespace selvo
