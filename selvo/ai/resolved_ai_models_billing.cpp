#include "selvo/ai/resolved_ai_models_billing.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

namespace {

// The sections of the remote billing object as they travel: every value optional.
struct RetailMarkupBilling {
    static constexpr std::string_view typeName = "RetailMarkupBilling";
    [[nodiscard]] static RetailMarkupBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<RetailMarkupBilling>(e);
    }
    std::optional<double> multiplier;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("multiplier", &RetailMarkupBilling::multiplier);
    }
};

struct ReferenceAttachmentSurchargeBilling {
    static constexpr std::string_view typeName = "ReferenceAttachmentSurchargeBilling";
    [[nodiscard]] static ReferenceAttachmentSurchargeBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<ReferenceAttachmentSurchargeBilling>(e);
    }
    std::optional<double> perFileUsd;
    std::optional<double> highResolutionExtraPerFileUsd;
    std::optional<double> lowResolutionDiscountPerFileUsd;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("perFileUsd", &ReferenceAttachmentSurchargeBilling::perFileUsd);
        v("highResolutionExtraPerFileUsd", &ReferenceAttachmentSurchargeBilling::highResolutionExtraPerFileUsd);
        v("lowResolutionDiscountPerFileUsd", &ReferenceAttachmentSurchargeBilling::lowResolutionDiscountPerFileUsd);
    }
};

struct ImageGenerationBilling {
    static constexpr std::string_view typeName = "ImageGenerationBilling";
    [[nodiscard]] static ImageGenerationBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<ImageGenerationBilling>(e);
    }
    std::optional<double> fallbackProviderCostPerImageUsd;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("fallbackProviderCostPerImageUsd", &ImageGenerationBilling::fallbackProviderCostPerImageUsd);
    }
};

struct TextGenerationBilling {
    static constexpr std::string_view typeName = "TextGenerationBilling";
    [[nodiscard]] static TextGenerationBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<TextGenerationBilling>(e);
    }
    std::optional<std::int64_t> freeTierMaxPromptTokens;
    std::optional<std::int64_t> estimatedPromptTokensDefault;
    std::optional<std::int64_t> estimatedOutputTokensDefault;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("freeTierMaxPromptTokens", &TextGenerationBilling::freeTierMaxPromptTokens);
        v("estimatedPromptTokensDefault", &TextGenerationBilling::estimatedPromptTokensDefault);
        v("estimatedOutputTokensDefault", &TextGenerationBilling::estimatedOutputTokensDefault);
    }
};

struct TtsTokenEstimateBilling {
    static constexpr std::string_view typeName = "TtsTokenEstimateBilling";
    [[nodiscard]] static TtsTokenEstimateBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<TtsTokenEstimateBilling>(e);
    }
    std::optional<std::int64_t> whenScriptEmptyTokens;
    std::optional<std::int64_t> whenAttachmentsOnlyTokens;
    std::optional<std::int64_t> promptBaseTokens;
    std::optional<std::int64_t> promptPerAttachmentTokens;
    std::optional<std::int64_t> outputMinimumTokens;
    std::optional<double> outputToTextTokenRatio;
    std::optional<std::int64_t> maxTotalTokens;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("whenScriptEmptyTokens", &TtsTokenEstimateBilling::whenScriptEmptyTokens);
        v("whenAttachmentsOnlyTokens", &TtsTokenEstimateBilling::whenAttachmentsOnlyTokens);
        v("promptBaseTokens", &TtsTokenEstimateBilling::promptBaseTokens);
        v("promptPerAttachmentTokens", &TtsTokenEstimateBilling::promptPerAttachmentTokens);
        v("outputMinimumTokens", &TtsTokenEstimateBilling::outputMinimumTokens);
        v("outputToTextTokenRatio", &TtsTokenEstimateBilling::outputToTextTokenRatio);
        v("maxTotalTokens", &TtsTokenEstimateBilling::maxTotalTokens);
    }
};

std::optional<TtsTokenEstimateBilling> ttsFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return std::nullopt;
    return TtsTokenEstimateBilling::fromJson(value);
}

struct VoiceGenerationBilling {
    static constexpr std::string_view typeName = "VoiceGenerationBilling";
    [[nodiscard]] static VoiceGenerationBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<VoiceGenerationBilling>(e);
    }
    std::optional<double> minimumChargeUsd;
    std::optional<double> scriptEnhancementAddonUsd;
    std::optional<TtsTokenEstimateBilling> ttsTokenEstimate;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("minimumChargeUsd", &VoiceGenerationBilling::minimumChargeUsd);
        v("scriptEnhancementAddonUsd", &VoiceGenerationBilling::scriptEnhancementAddonUsd);
        v("ttsTokenEstimate", &VoiceGenerationBilling::ttsTokenEstimate, model::readWith<&ttsFromJson>);
    }
};

struct LandingPageImageBilling {
    static constexpr std::string_view typeName = "LandingPageImageBilling";
    [[nodiscard]] static LandingPageImageBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<LandingPageImageBilling>(e);
    }
    std::optional<double> fixedChargeUsd;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("fixedChargeUsd", &LandingPageImageBilling::fixedChargeUsd);
    }
};

struct AIModelsBilling {
    static constexpr std::string_view typeName = "AIModelsBilling";
    [[nodiscard]] static AIModelsBilling fromJson(simdjson::dom::element e)
    {
        return model::readModel<AIModelsBilling>(e);
    }
    RetailMarkupBilling retailMarkup;
    ReferenceAttachmentSurchargeBilling referenceAttachmentSurcharge;
    ImageGenerationBilling imageGeneration;
    TextGenerationBilling textGeneration;
    VoiceGenerationBilling voiceGeneration;
    LandingPageImageBilling landingPageImage;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("retailMarkup", &AIModelsBilling::retailMarkup);
        v("referenceAttachmentSurcharge", &AIModelsBilling::referenceAttachmentSurcharge);
        v("imageGeneration", &AIModelsBilling::imageGeneration);
        v("textGeneration", &AIModelsBilling::textGeneration);
        v("voiceGeneration", &AIModelsBilling::voiceGeneration);
        v("landingPageImage", &AIModelsBilling::landingPageImage);
    }
};

template <class T>
void take(T& out, const std::optional<T>& remote)
{
    if (remote)
        out = *remote;
}

}  // namespace

ResolvedAiModelsBilling ResolvedAiModelsBilling::fromBillingJson(simdjson::dom::element billing)
{
    const AIModelsBilling remote = AIModelsBilling::fromJson(billing);
    ResolvedAiModelsBilling out;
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
