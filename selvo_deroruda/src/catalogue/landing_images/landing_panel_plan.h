#pragma once

#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_model_lookup.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QObject;

namespace selvo::ui::landing_images {

// What one build of the generation settings panel shows, from the models
// offered and the ids the calling screen holds.
struct LandingPanelPlan final {
    std::vector<AIModel> imageModels;
    std::vector<AIModel> textModels;
    // The held id when it is among the models, else the first model's id; shown
    // only, never reported.
    std::optional<QString> imageModelId;
    std::optional<QString> textModelId;
    LandingModelLookup model;
    ImageModelGenerationProfile profile;

    [[nodiscard]] static LandingPanelPlan from(const QObject* context, std::vector<AIModel> imageModels,
                                               std::vector<AIModel> textModels,
                                               const std::optional<QString>& imageModelId,
                                               const std::optional<QString>& textModelId);
    // Over the models of the catalogue above `context`.
    [[nodiscard]] static LandingPanelPlan from(const QObject* context, const std::optional<QString>& imageModelId,
                                               const std::optional<QString>& textModelId);

    [[nodiscard]] bool hasModels() const { return !imageModels.empty() && !textModels.empty(); }
    [[nodiscard]] bool isGeminiImageRow() const;
    // A Gemini row that allows a ratio the Gemini API does not take.
    [[nodiscard]] bool geminiClampLikely() const;
    [[nodiscard]] bool showsGeminiNote() const { return geminiClampLikely() || profile.showGeminiDedicatedUi; }
    // The chips: the capabilities' ratios as given, else the offered landing
    // ratios; empty (no chips) without an image model.
    [[nodiscard]] QStringList supportedAspects(const QObject* context) const;
    // "1K", "2K", "4K", those the model lists when it lists any.
    [[nodiscard]] QStringList imageSizes() const;
    [[nodiscard]] bool showsImageSize() const { return profile.supportsOutputSizeTiers && !imageSizes().isEmpty(); }
    [[nodiscard]] bool showsResolution() const { return !model.caps || !model.caps->inputResolutionTiers.empty(); }
};

}  // namespace selvo::ui::landing_images
