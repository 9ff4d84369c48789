#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One row of the models catalogue, in the shape of public model-catalogue exports.
// Read and written with snake-case keys; the reader also takes "slug" for the id,
// the camel-case alternatives and top-level modality lists, which it moves into
// the architecture.
struct ModelCatalogRow final {
    static constexpr std::string_view typeName = "ModelCatalogRow";

    std::string id;
    std::string providerSlug;
    std::string name;  // the id when absent
    std::optional<std::string> description;
    std::optional<JsonMap> architecture;  // "input_modalities", "output_modalities", ...
    std::optional<JsonMap> capabilities;  // "image_generation", "speech", ...
    std::optional<JsonMap> pricing;
    std::optional<std::string> azureDeployment;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ModelCatalogRow::id);
        v("provider_slug", &ModelCatalogRow::providerSlug);
        v("name", &ModelCatalogRow::name);
        v("description", &ModelCatalogRow::description, model::omitNull);
        v("architecture", &ModelCatalogRow::architecture, model::omitNull);
        v("capabilities", &ModelCatalogRow::capabilities, model::omitNull);
        v("pricing", &ModelCatalogRow::pricing, model::omitNull);
        v("azure_deployment", &ModelCatalogRow::azureDeployment, model::omitNull);
    }

    // Fails when neither "id" nor "slug" holds a non-blank text, or when
    // "provider_slug" is not text.
    [[nodiscard]] static ModelCatalogRow fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ModelCatalogRow&) const = default;

    // The architecture's "output_modalities" (or "outputModalities") as texts;
    // empty when there are none.
    [[nodiscard]] List<std::string> outputModalities() const;
};

}  // namespace selvo
