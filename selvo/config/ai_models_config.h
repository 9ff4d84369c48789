#pragma once

#include "selvo/ai/ai_model.h"
#include "selvo/config/config_map.h"
#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo {

struct RetailMarkupBilling final {
    std::optional<double> multiplier;
};

struct ReferenceAttachmentSurchargeBilling final {
    std::optional<double> perFileUsd;
    std::optional<double> highResolutionExtraPerFileUsd;
    std::optional<double> lowResolutionDiscountPerFileUsd;
};

struct ImageGenerationBilling final {
    std::optional<double> fallbackProviderCostPerImageUsd;
};

struct TextGenerationBilling final {
    std::optional<qint64> freeTierMaxPromptTokens;
    std::optional<qint64> estimatedPromptTokensDefault;
    std::optional<qint64> estimatedOutputTokensDefault;
};

struct TtsTokenEstimateBilling final {
    std::optional<qint64> whenScriptEmptyTokens;
    std::optional<qint64> whenAttachmentsOnlyTokens;
    std::optional<qint64> promptBaseTokens;
    std::optional<qint64> promptPerAttachmentTokens;
    std::optional<qint64> outputMinimumTokens;
    std::optional<double> outputToTextTokenRatio;
    std::optional<qint64> maxTotalTokens;
};

struct VoiceGenerationBilling final {
    std::optional<double> minimumChargeUsd;
    std::optional<double> scriptEnhancementAddonUsd;
    std::optional<TtsTokenEstimateBilling> ttsTokenEstimate;
};

struct LandingPageImageBilling final {
    std::optional<double> fixedChargeUsd;
};

// Billing parameters of the AI tools; every member is present, possibly empty.
struct AIModelsBilling final {
    RetailMarkupBilling retailMarkup;
    ReferenceAttachmentSurchargeBilling referenceAttachmentSurcharge;
    ImageGenerationBilling imageGeneration;
    TextGenerationBilling textGeneration;
    VoiceGenerationBilling voiceGeneration;
    LandingPageImageBilling landingPageImage;

    [[nodiscard]] static AIModelsBilling fromJson(simdjson::dom::element json, const std::string& path = "AIModelsBilling");
    // Leaves out what is empty.
    [[nodiscard]] Json toJson() const;
};

// The AI section: models, costs and billing.
struct AIModelsConfig final {
    std::vector<AIModel> models;
    std::optional<double> exchangeRate;
    std::optional<double> defaultImageCost;
    std::optional<double> referenceImageCost;
    std::optional<ConfigMap<double>> resolutionCosts;
    std::optional<AIModelsBilling> billing;

    [[nodiscard]] static AIModelsConfig fromJson(simdjson::dom::element json, const std::string& path = "AIModelsConfig");
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
