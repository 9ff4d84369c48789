// The image studio's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/ai/image_studio/image_studio_calls.h"

#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui {

ImageStudioCallsRef sdkImageStudioCalls()
{
    auto calls = std::make_shared<ImageStudioCalls>();
    calls->generateImage = [](ImageGenerationRequest request) {
        return sv.imageGenerations.generateImageGeneration(std::move(request));
    };
    calls->findGeneration = [](QString generationId) { return sv.imageGenerations.find(std::move(generationId)); };
    calls->setPublished = [](QString generationId, bool published) {
        return sv.imageGenerations.setPublished(std::move(generationId), published);
    };
    calls->gallery = [](int page) { return sv.imageGenerations.gallery(page); };
    calls->generations = []() -> ImageGenerationsRepository& { return sv.imageGenerations; };
    calls->listGenerations = [](int limit, int page, std::optional<std::vector<QString>> tags) {
        return sv.imageGenerations.list(limit, page, std::move(tags));
    };
    calls->templates = []() -> ImagePromptTemplateRepository& { return sv.imagePromptTemplates; };
    calls->signedInUserId = []() -> std::optional<std::string> {
        if (!sv.users.isSet() || !sv.users->auth())
            return std::nullopt;
        return sv.users->auth()->user.id;
    };
    calls->hub = []() -> transmit::Transmit* { return sv.realtime.isSet() ? &sv.realtime->hub() : nullptr; };
    return calls;
}

}  // namespace selvo::ui
