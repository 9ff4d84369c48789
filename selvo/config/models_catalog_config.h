#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/ordered_map.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo {

struct ProviderRegistryRow final {
    std::string slug;
    std::string kind;
    std::string baseUrl;
    std::optional<std::string> displayName;
    std::optional<std::string> name;

    [[nodiscard]] static ProviderRegistryRow fromJson(simdjson::dom::element json,
                                                      const std::string& path = "ProviderRegistryRow");
    [[nodiscard]] Json toJson() const;
};

// One row of the models catalogue, in the shape of public catalogue exports.
struct ModelCatalogRow final {
    std::string id;  // "id" trimmed, else "slug" trimmed
    std::string providerSlug;
    std::string name;  // the id when absent
    std::optional<std::string> description;
    std::optional<Json> architecture;  // with the top-level modality lists merged in
    std::optional<Json> capabilities;
    std::optional<Json> pricing;
    std::optional<std::string> azureDeployment;

    [[nodiscard]] static ModelCatalogRow fromJson(simdjson::dom::element json, const std::string& path = "ModelCatalogRow");
    [[nodiscard]] Json toJson() const;

    // The architecture's "output_modalities" (or "outputModalities") as texts;
    // empty when there are none.
    [[nodiscard]] std::vector<std::string> outputModalities() const;
};

struct ModelsCatalogConfig final {
    std::vector<ProviderRegistryRow> providers;
    std::vector<ModelCatalogRow> data;

    [[nodiscard]] static ModelsCatalogConfig fromJson(simdjson::dom::element json,
                                                      const std::string& path = "ModelsCatalogConfig");
    [[nodiscard]] Json toJson() const;

    // Trimmed, lower case, one leading "models/" removed.
    [[nodiscard]] static std::string canonicalModelId(std::string_view id);
    // The first row, in catalogue order, whose canonical id matches that of `id`.
    [[nodiscard]] std::optional<ModelCatalogRow> modelById(std::string_view id) const;
    // Every provider's slug in provider order (providers without rows keep empty
    // lists), then the slugs that only rows name; each with its rows in order.
    [[nodiscard]] OrderedMap<std::vector<ModelCatalogRow>> modelsByProviderSlug() const;

    // By the output modalities when the row lists any, else by its capabilities.
    [[nodiscard]] static bool rowSupportsText(const ModelCatalogRow& row);
    [[nodiscard]] static bool rowSupportsImage(const ModelCatalogRow& row);
    // Only by the output modalities.
    [[nodiscard]] static bool rowSupportsSpeech(const ModelCatalogRow& row);
};

}  // namespace selvo
