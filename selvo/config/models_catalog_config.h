#pragma once

#include "selvo/core/json.h"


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
};

struct ModelsCatalogConfig final {
    std::vector<ProviderRegistryRow> providers;
    std::vector<ModelCatalogRow> data;

    [[nodiscard]] static ModelsCatalogConfig fromJson(simdjson::dom::element json,
                                                      const std::string& path = "ModelsCatalogConfig");
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
