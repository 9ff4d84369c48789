#pragma once

#include "selvo/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo {

struct ProviderRegistryRow final {
    QString slug;
    QString kind;
    QString baseUrl;
    std::optional<QString> displayName;
    std::optional<QString> name;

    [[nodiscard]] static ProviderRegistryRow fromJson(simdjson::dom::element json,
                                                      const std::string& path = "ProviderRegistryRow");
    [[nodiscard]] Json toJson() const;
};

// One row of the models catalogue, in the shape of public catalogue exports.
struct ModelCatalogRow final {
    QString id;  // "id" trimmed, else "slug" trimmed
    QString providerSlug;
    QString name;  // the id when absent
    std::optional<QString> description;
    std::optional<Json> architecture;  // with the top-level modality lists merged in
    std::optional<Json> capabilities;
    std::optional<Json> pricing;
    std::optional<QString> azureDeployment;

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
