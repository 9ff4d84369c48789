#pragma once

// The server requests of the AI product-image wizard, handed in by its
// installer; `sdkImageWizardCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/image_generations/landed_generation.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct ImageWizardCalls final {
    // Starts a generation: its record, or the image at once.
    std::function<QCoro::Task<Json>(ImageGenerationRequest request)> generateImage;
    std::function<QCoro::Task<Json>(QString generationId)> findGeneration;
    // The user's generations, newest first: where a start whose answer was lost is looked for.
    GenerationsCall listGenerations;
    // The prompt templates the first step lists; outlives the wizard.
    std::function<ImagePromptTemplateRepository&()> templates;
};

using ImageWizardCallsRef = std::shared_ptr<const ImageWizardCalls>;

[[nodiscard]] ImageWizardCallsRef sdkImageWizardCalls();

}  // namespace selvo::ui
