#pragma once

#include "selvo/core/model/model.h"

namespace simdjson::dom {
class element;
}

namespace selvo {

// The voice-over token estimate with every value resolved.
struct ResolvedTtsTokenEstimate final {
    static constexpr std::string_view typeName = "ResolvedTtsTokenEstimate";

    std::int64_t whenScriptEmptyTokens = 200;
    std::int64_t whenAttachmentsOnlyTokens = 400;
    std::int64_t promptBaseTokens = 400;
    std::int64_t promptPerAttachmentTokens = 300;
    std::int64_t outputMinimumTokens = 300;
    double outputToTextTokenRatio = 2.5;
    std::int64_t maxTotalTokens = 32000;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("whenScriptEmptyTokens", &ResolvedTtsTokenEstimate::whenScriptEmptyTokens);
        v("whenAttachmentsOnlyTokens", &ResolvedTtsTokenEstimate::whenAttachmentsOnlyTokens);
        v("promptBaseTokens", &ResolvedTtsTokenEstimate::promptBaseTokens);
        v("promptPerAttachmentTokens", &ResolvedTtsTokenEstimate::promptPerAttachmentTokens);
        v("outputMinimumTokens", &ResolvedTtsTokenEstimate::outputMinimumTokens);
        v("outputToTextTokenRatio", &ResolvedTtsTokenEstimate::outputToTextTokenRatio);
        v("maxTotalTokens", &ResolvedTtsTokenEstimate::maxTotalTokens);
    }

    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ResolvedTtsTokenEstimate&) const = default;
};

// The billing rules of the AI cost calculator, every value taken from the remote
// billing section where it is present and from the built-in default otherwise.
// Default-constructed it is the all-defaults billing.
struct ResolvedAiModelsBilling final {
    static constexpr std::string_view typeName = "ResolvedAiModelsBilling";

    double markupMultiplier = 2.5;
    double referencePerFileUsd = 0.1;
    double referenceHighResolutionExtraPerFileUsd = 0.05;
    double referenceLowResolutionDiscountPerFileUsd = 0.05;
    std::int64_t freeTierMaxPromptTokens = 1000;
    std::int64_t estimatedPromptTokens = 2000;
    std::int64_t estimatedOutputTokens = 1000;
    double voiceMinimumChargeUsd = 50.0 / 260.0;
    double voiceScriptEnhancementAddonUsd = 25.0 / 260.0;
    ResolvedTtsTokenEstimate ttsTokenEstimate;
    double landingPageImageFixedChargeUsd = 100.0 / 260.0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("markupMultiplier", &ResolvedAiModelsBilling::markupMultiplier);
        v("referencePerFileUsd", &ResolvedAiModelsBilling::referencePerFileUsd);
        v("referenceHighResolutionExtraPerFileUsd", &ResolvedAiModelsBilling::referenceHighResolutionExtraPerFileUsd);
        v("referenceLowResolutionDiscountPerFileUsd",
          &ResolvedAiModelsBilling::referenceLowResolutionDiscountPerFileUsd);
        v("freeTierMaxPromptTokens", &ResolvedAiModelsBilling::freeTierMaxPromptTokens);
        v("estimatedPromptTokens", &ResolvedAiModelsBilling::estimatedPromptTokens);
        v("estimatedOutputTokens", &ResolvedAiModelsBilling::estimatedOutputTokens);
        v("voiceMinimumChargeUsd", &ResolvedAiModelsBilling::voiceMinimumChargeUsd);
        v("voiceScriptEnhancementAddonUsd", &ResolvedAiModelsBilling::voiceScriptEnhancementAddonUsd);
        v("ttsTokenEstimate", &ResolvedAiModelsBilling::ttsTokenEstimate);
        v("landingPageImageFixedChargeUsd", &ResolvedAiModelsBilling::landingPageImageFixedChargeUsd);
    }

    // Reads a remote billing object and resolves it against the defaults. Each
    // section ("retailMarkup", "referenceAttachmentSurcharge", "imageGeneration",
    // "textGeneration", "voiceGeneration", "landingPageImage") must be an object
    // or absent; a present value always wins, zero and negative ones included;
    // token counts are truncated; "ttsTokenEstimate" counts only as an object.
    [[nodiscard]] static ResolvedAiModelsBilling fromBillingJson(simdjson::dom::element billing);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ResolvedAiModelsBilling&) const = default;
};

}  // namespace selvo
