#pragma once

// The server requests of the image studio and its gallery, handed in by the
// route; `sdkImageStudioCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/image_generations/landed_generation.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace transmit {
class Transmit;
}

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct ImageStudioCalls final {
    std::function<QCoro::Task<Json>(ImageGenerationRequest request)> generateImage;
    std::function<QCoro::Task<Json>(QString generationId)> findGeneration;
    std::function<QCoro::Task<Json>(QString generationId, bool published)> setPublished;
    std::function<QCoro::Task<ImageGenerationsPage>(int page)> gallery;
    // The sidebar's and the template picker's lists; both outlive the studio.
    std::function<ImageGenerationsRepository&()> generations;
    // The user's generations, newest first: where a start whose answer was lost is looked for.
    GenerationsCall listGenerations;
    std::function<ImagePromptTemplateRepository&()> templates;
    // The signed-in user's id; none while nobody is.
    std::function<std::optional<std::string>()> signedInUserId;
    // The realtime hub; none before the session set it up.
    std::function<transmit::Transmit*()> hub;
};

using ImageStudioCallsRef = std::shared_ptr<const ImageStudioCalls>;

[[nodiscard]] ImageStudioCallsRef sdkImageStudioCalls();

}  // namespace selvo::ui
