#include "selvo/config/ai_models_config.h"

#include "selvo/config/config_reader.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace config_detail;

namespace {

// A billing section: read when an object, empty when absent or null, an error otherwise.
std::optional<ObjectReader> section(const ObjectReader& r, std::string_view key)
{
    auto value = r.optObject(key);
    if (!value)
        return std::nullopt;
    return ObjectReader(*value, r.path(key));
}

TtsTokenEstimateBilling readTts(const ObjectReader& r)
{
    return {r.optTruncated("whenScriptEmptyTokens"), r.optTruncated("whenAttachmentsOnlyTokens"),
            r.optTruncated("promptBaseTokens"),      r.optTruncated("promptPerAttachmentTokens"),
            r.optTruncated("outputMinimumTokens"),   r.optReal("outputToTextTokenRatio"),
            r.optTruncated("maxTotalTokens")};
}

OrderedJson writeTts(const TtsTokenEstimateBilling& t)
{
    OrderedJson out = OrderedJson::object();
    putIfPresent(out, "whenScriptEmptyTokens", t.whenScriptEmptyTokens);
    putIfPresent(out, "whenAttachmentsOnlyTokens", t.whenAttachmentsOnlyTokens);
    putIfPresent(out, "promptBaseTokens", t.promptBaseTokens);
    putIfPresent(out, "promptPerAttachmentTokens", t.promptPerAttachmentTokens);
    putIfPresent(out, "outputMinimumTokens", t.outputMinimumTokens);
    putIfPresent(out, "outputToTextTokenRatio", t.outputToTextTokenRatio);
    putIfPresent(out, "maxTotalTokens", t.maxTotalTokens);
    return out;
}

}  // namespace

AIModelsBilling AIModelsBilling::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    AIModelsBilling billing;
    if (auto s = section(r, "retailMarkup"))
        billing.retailMarkup = {s->optReal("multiplier")};
    if (auto s = section(r, "referenceAttachmentSurcharge"))
        billing.referenceAttachmentSurcharge = {s->optReal("perFileUsd"), s->optReal("highResolutionExtraPerFileUsd"),
                                                s->optReal("lowResolutionDiscountPerFileUsd")};
    if (auto s = section(r, "imageGeneration"))
        billing.imageGeneration = {s->optReal("fallbackProviderCostPerImageUsd")};
    if (auto s = section(r, "textGeneration"))
        billing.textGeneration = {s->optTruncated("freeTierMaxPromptTokens"),
                                  s->optTruncated("estimatedPromptTokensDefault"),
                                  s->optTruncated("estimatedOutputTokensDefault")};
    if (auto s = section(r, "voiceGeneration")) {
        billing.voiceGeneration.minimumChargeUsd = s->optReal("minimumChargeUsd");
        billing.voiceGeneration.scriptEnhancementAddonUsd = s->optReal("scriptEnhancementAddonUsd");
        if (auto tts = s->get("ttsTokenEstimate"); tts && tts->type() == element_type::OBJECT)
            billing.voiceGeneration.ttsTokenEstimate = readTts(ObjectReader(*tts, s->path("ttsTokenEstimate")));
    }
    if (auto s = section(r, "landingPageImage"))
        billing.landingPageImage = {s->optReal("fixedChargeUsd")};
    return billing;
}

Json AIModelsBilling::toJson() const
{
    OrderedJson out = OrderedJson::object();
    if (retailMarkup.multiplier)
        out["retailMarkup"] = {{"multiplier", *retailMarkup.multiplier}};

    OrderedJson surcharge = OrderedJson::object();
    putIfPresent(surcharge, "perFileUsd", referenceAttachmentSurcharge.perFileUsd);
    putIfPresent(surcharge, "highResolutionExtraPerFileUsd", referenceAttachmentSurcharge.highResolutionExtraPerFileUsd);
    putIfPresent(surcharge, "lowResolutionDiscountPerFileUsd",
                 referenceAttachmentSurcharge.lowResolutionDiscountPerFileUsd);
    if (!surcharge.empty())
        out["referenceAttachmentSurcharge"] = std::move(surcharge);

    if (imageGeneration.fallbackProviderCostPerImageUsd)
        out["imageGeneration"] = {{"fallbackProviderCostPerImageUsd", *imageGeneration.fallbackProviderCostPerImageUsd}};

    OrderedJson text = OrderedJson::object();
    putIfPresent(text, "freeTierMaxPromptTokens", textGeneration.freeTierMaxPromptTokens);
    putIfPresent(text, "estimatedPromptTokensDefault", textGeneration.estimatedPromptTokensDefault);
    putIfPresent(text, "estimatedOutputTokensDefault", textGeneration.estimatedOutputTokensDefault);
    if (!text.empty())
        out["textGeneration"] = std::move(text);

    const auto& voice = voiceGeneration;
    if (voice.minimumChargeUsd || voice.scriptEnhancementAddonUsd || voice.ttsTokenEstimate) {
        OrderedJson section = OrderedJson::object();
        putIfPresent(section, "minimumChargeUsd", voice.minimumChargeUsd);
        putIfPresent(section, "scriptEnhancementAddonUsd", voice.scriptEnhancementAddonUsd);
        if (voice.ttsTokenEstimate) {
            OrderedJson tts = writeTts(*voice.ttsTokenEstimate);
            if (!tts.empty())
                section["ttsTokenEstimate"] = std::move(tts);
        }
        out["voiceGeneration"] = std::move(section);
    }

    if (landingPageImage.fixedChargeUsd)
        out["landingPageImage"] = {{"fixedChargeUsd", *landingPageImage.fixedChargeUsd}};
    return out;
}

AIModelsConfig AIModelsConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    AIModelsConfig config;
    config.models = r.list("models", [](element e, const std::string& p) { (void)p; return AIModel::fromJson(e); });
    config.exchangeRate = r.optReal("exchangeRate");
    config.defaultImageCost = r.optReal("defaultImageCost");
    config.referenceImageCost = r.optReal("referenceImageCost");
    if (r.get("resolutionCosts"))
        config.resolutionCosts = r.map("resolutionCosts", readReal);
    if (auto billing = r.get("billing"); billing && billing->type() == element_type::OBJECT)
        config.billing = AIModelsBilling::fromJson(*billing, r.path("billing"));
    return config;
}

Json AIModelsConfig::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const auto& model : models)
        list.push_back(*model.toJson());
    OrderedJson out{{"models", std::move(list)}};
    putIfPresent(out, "exchangeRate", exchangeRate);
    putIfPresent(out, "defaultImageCost", defaultImageCost);
    putIfPresent(out, "referenceImageCost", referenceImageCost);
    if (resolutionCosts) {
        OrderedJson costs = OrderedJson::object();
        for (const auto& [key, value] : *resolutionCosts)
            costs[key] = value;
        out["resolutionCosts"] = std::move(costs);
    }
    if (billing)
        out["billing"] = *billing->toJson();
    return out;
}

}  // namespace selvo
