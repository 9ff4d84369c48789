// The logo studio's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/ai/logo_studio/logo_calls.h"

#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui::logo_studio {

LogoCallsRef sdkLogoCalls()
{
    auto calls = std::make_shared<LogoCalls>();
    calls->generateLogo = [](LogoRequest request) { return sv.actions.generateLogo(std::move(request)); };
    calls->findGeneration = [](QString generationId) { return sv.imageGenerations.find(std::move(generationId)); };
    calls->listGenerations = [](int limit, int page, std::optional<std::vector<QString>> tags) {
        return sv.imageGenerations.list(limit, page, std::move(tags));
    };
    return calls;
}

}  // namespace selvo::ui::logo_studio
