#pragma once

// The server requests of the landing-page image generator and of the landing
// wizard's image path, handed in by their route (the wizard's through its own
// calls); `sdkLandingImageCalls` sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"
#include "selvo/core/json.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/image_generations/landed_generation.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo {
class Subscription;
}

namespace selvo::ui::landing_images {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LandingImageCalls final {
    // Starts a run: the generation's id, or the refusal.
    std::function<QCoro::Task<ImageLandingPageResult>(ImageLandingPageRequest request)> generateLandingPage;
    std::function<QCoro::Task<Json>(QString generationId)> findGeneration;
    // The user's generations of a tag, newest first: where a start whose answer was lost is looked for.
    GenerationsCall listGenerations;
    // The history's list; outlives the screen.
    std::function<ImageGenerationsRepository&()> generations;
    // The signed-in user's id; none while nobody is.
    std::function<std::optional<QString>()> signedInUserId;
    // Joins a realtime channel while `stillWanted` holds; none without a hub or when refused.
    std::function<QCoro::Task<std::shared_ptr<Subscription>>(QString channel, std::function<bool()> stillWanted)>
        follow;
};

using LandingImageCallsRef = std::shared_ptr<const LandingImageCalls>;

[[nodiscard]] LandingImageCallsRef sdkLandingImageCalls();

}  // namespace selvo::ui::landing_images
