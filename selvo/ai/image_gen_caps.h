#pragma once

#include "selvo/ai/model_catalog_row.h"
#include "selvo/ai/models_catalog_config.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

// What an image model offers, from its catalogue row's "image_generation" entry
// with built-in defaults for whatever the row leaves out.
struct ImageGenCaps final {
    std::vector<std::string> aspectRatios;
    std::vector<std::string> outputSizeTiers;
    std::vector<std::string> inputResolutionTiers;
    bool supportsGoogleSearch = false;
    bool supportsImageSearch = false;
    std::vector<std::string> backgroundOptions;
    double transparentBackgroundDzd = 0;  // 0 for no add-on

    bool operator==(const ImageGenCaps&) const = default;
};

// Fails with JsonReadError when a present "transparent_background" is not a number.
[[nodiscard]] ImageGenCaps resolveImageGenCaps(const std::optional<ModelCatalogRow>& row, std::string_view modelId);

// The first row whose id equals the trimmed model id exactly.
[[nodiscard]] std::optional<ModelCatalogRow> catalogRowForModelId(const std::optional<ModelsCatalogConfig>& catalog,
                                                                  std::string_view modelId);

[[nodiscard]] bool modelIdSupportsImageOutputTiers(std::string_view modelId,
                                                   const std::optional<ModelCatalogRow>& row = std::nullopt);

// The row's output size tiers restricted to "1K", "2K" and "4K", in the row's order.
[[nodiscard]] std::vector<std::string> imageOutputTiersForCatalogRow(const ModelCatalogRow& row);

// The DZD add-on of the chosen background ("auto" when none is chosen).
[[nodiscard]] double featureAddonsDzd(const ImageGenCaps& caps, std::string_view background);

}  // namespace selvo
