#include "selvo_deroruda/src/catalogue/landing_images/landing_image_start.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace selvo::ui::landing_images {

namespace {

// What a landing image's record holds of its request, as the action stores it.
Json landingImageHolds(const ImageLandingPageRequest& request)
{
    nlohmann::ordered_json holds{{"prompt", request.text.trimmed().toStdString()}};
    if (const QString ratio = request.aspectRatio.trimmed(); !ratio.isEmpty())
        holds["aspectRatio"] = ratio.toStdString();
    return Json(std::move(holds));
}

}  // namespace

QCoro::Task<ImageLandingPageResult> startLandingImageOnce(LandingImageCallsRef calls,
                                                          std::shared_ptr<LostGenerationStart> lost,
                                                          ImageLandingPageRequest request)
{
    Json holds = landingImageHolds(request);
    auto starting = startGenerationOnce<ImageLandingPageResult>(
        calls->listGenerations, std::move(lost), QStringLiteral("image_landing_page"), std::move(holds),
        [calls, request = std::move(request)] { return calls->generateLandingPage(request); });
    co_return co_await std::move(starting);
}

}  // namespace selvo::ui::landing_images
