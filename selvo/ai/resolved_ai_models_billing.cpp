#include "selvo/ai/resolved_ai_models_billing.h"

#include "selvo/config/ai_models_config.h"
#include "selvo/core/model/model_impl.h"

namespace selvo {

namespace {

template <class T, class R>
void take(T& out, const std::optional<R>& remote)
{
    if (remote)
        out = static_cast<T>(*remote);
}

}  // namespace

ResolvedAiModelsBilling mergeAiModelsBilling(const std::optional<AIModelsBilling>& billing)
{
    ResolvedAiModelsBilling out;
    if (!billing)
        return out;
    const AIModelsBilling& remote = *billing;
    take(out.markupMultiplier, remote.retailMarkup.multiplier);
    take(out.referencePerFileUsd, remote.referenceAttachmentSurcharge.perFileUsd);
    take(out.referenceHighResolutionExtraPerFileUsd, remote.referenceAttachmentSurcharge.highResolutionExtraPerFileUsd);
    take(out.referenceLowResolutionDiscountPerFileUsd,
         remote.referenceAttachmentSurcharge.lowResolutionDiscountPerFileUsd);
    take(out.freeTierMaxPromptTokens, remote.textGeneration.freeTierMaxPromptTokens);
    take(out.estimatedPromptTokens, remote.textGeneration.estimatedPromptTokensDefault);
    take(out.estimatedOutputTokens, remote.textGeneration.estimatedOutputTokensDefault);
    take(out.voiceMinimumChargeUsd, remote.voiceGeneration.minimumChargeUsd);
    take(out.voiceScriptEnhancementAddonUsd, remote.voiceGeneration.scriptEnhancementAddonUsd);
    if (const auto& tts = remote.voiceGeneration.ttsTokenEstimate) {
        ResolvedTtsTokenEstimate& estimate = out.ttsTokenEstimate;
        take(estimate.whenScriptEmptyTokens, tts->whenScriptEmptyTokens);
        take(estimate.whenAttachmentsOnlyTokens, tts->whenAttachmentsOnlyTokens);
        take(estimate.promptBaseTokens, tts->promptBaseTokens);
        take(estimate.promptPerAttachmentTokens, tts->promptPerAttachmentTokens);
        take(estimate.outputMinimumTokens, tts->outputMinimumTokens);
        take(estimate.outputToTextTokenRatio, tts->outputToTextTokenRatio);
        take(estimate.maxTotalTokens, tts->maxTotalTokens);
    }
    take(out.landingPageImageFixedChargeUsd, remote.landingPageImage.fixedChargeUsd);
    return out;
}

std::string ResolvedTtsTokenEstimate::toString() const { return model::textForm(*this); }
std::size_t ResolvedTtsTokenEstimate::hash() const { return model::hashModel(*this); }
std::string ResolvedAiModelsBilling::toString() const { return model::textForm(*this); }
std::size_t ResolvedAiModelsBilling::hash() const { return model::hashModel(*this); }

}  // namespace selvo
