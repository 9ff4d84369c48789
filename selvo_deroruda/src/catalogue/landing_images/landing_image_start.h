#pragma once

// A landing-page image run started once (the kit's startGenerationOnce): a start
// whose answer was lost is looked for among the user's landing images before
// it goes again, so a retry does not spend the run's credits twice.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_calls.h"
#include "selvo_deroruda/src/kit/core/lost_generation.h"

#include <QCoroTask>

#include <memory>

namespace selvo::ui::landing_images {

QCoro::Task<ImageLandingPageResult> startLandingImageOnce(LandingImageCallsRef calls,
                                                          std::shared_ptr<LostGenerationStart> lost,
                                                          ImageLandingPageRequest request);

}  // namespace selvo::ui::landing_images
