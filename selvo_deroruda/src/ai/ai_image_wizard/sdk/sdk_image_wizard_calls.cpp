// The image wizard's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/ai/ai_image_wizard/image_wizard_calls.h"

#include "selvo/selvo.h"

namespace selvo::ui {

ImageWizardCallsRef sdkImageWizardCalls()
{
    auto calls = std::make_shared<ImageWizardCalls>();
    calls->generateImage = [](ImageGenerationRequest request) {
        return sv.imageGenerations.generateImageGeneration(std::move(request));
    };
    calls->findGeneration = [](QString generationId) { return sv.imageGenerations.find(std::move(generationId)); };
    calls->listGenerations = [](int limit, int page, std::optional<std::vector<QString>> tags) {
        return sv.imageGenerations.list(limit, page, std::move(tags));
    };
    calls->templates = []() -> ImagePromptTemplateRepository& { return sv.imagePromptTemplates; };
    return calls;
}

}  // namespace selvo::ui
