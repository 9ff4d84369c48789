// The landing-page image tools' requests through the SDK: the one place of
// the folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_calls.h"

#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui::landing_images {

LandingImageCallsRef sdkLandingImageCalls()
{
    auto calls = std::make_shared<LandingImageCalls>();
    calls->generateLandingPage = [](ImageLandingPageRequest request) {
        return sv.actions.generateImageLandingPage(std::move(request));
    };
    calls->findGeneration = [](QString generationId) { return sv.imageGenerations.find(std::move(generationId)); };
    calls->listGenerations = [](int limit, int page, std::optional<std::vector<QString>> tags) {
        return sv.imageGenerations.list(limit, page, std::move(tags));
    };
    calls->generations = []() -> ImageGenerationsRepository& { return sv.imageGenerations; };
    calls->signedInUserId = []() -> std::optional<QString> {
        if (!sv.users.isSet() || !sv.users->auth())
            return std::nullopt;
        return QString::fromStdString(sv.users->auth()->user.id);
    };
    calls->follow = [](QString channel, std::function<bool()> stillWanted) {
        return subscribeWhileWanted(std::move(channel), std::move(stillWanted));
    };
    return calls;
}

}  // namespace selvo::ui::landing_images
