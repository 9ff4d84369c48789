#include "selvo/ai/ai_calculator.h"

#include "selvo/ai/image_gen_caps.h"
#include "selvo/config/app_config.h"
#include "selvo/config/config_repository.h"
#include "selvo/core/model/parse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <array>
#include <charconv>

namespace selvo {

namespace {

constexpr double kDefaultExchangeRate = 260;
constexpr std::int64_t kDefaultMaxTotalTokens = 32000;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The trimmed id without everything up to and including its first "/".
std::string_view stripped(std::string_view id)
{
    id = trimmed(id);
    const auto slash = id.find('/');
    return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

bool hasCapability(const AiModelConfig& model, std::string_view capability)
{
    return std::find(model.capabilities.begin(), model.capabilities.end(), capability) != model.capabilities.end();
}

bool hasVoiceCapability(const AiModelConfig& model)
{
    return hasCapability(model, "voice") || hasCapability(model, "audio");
}

const AiModelPricing* firstPricing(const AiModelConfig& model, std::string_view unit)
{
    for (const AiModelPricing& price : model.pricing)
        if (price.unit == unit)
            return &price;
    return nullptr;
}

std::optional<double> catalogImageProviderUsd(const AiModelConfig* model, const std::optional<std::string>& sizeTier)
{
    if (!model)
        return std::nullopt;
    const OrderedMap<double>& perSize = model->imageOutputPerSizeUsd;
    if (!perSize.empty()) {
        std::vector<std::string> keys;
        if (sizeTier && !sizeTier->empty())
            keys.push_back(*sizeTier);
        keys.insert(keys.end(), {"1K", "2K", "4K"});
        for (const std::string& key : keys)
            if (const double* usd = perSize.find(key); usd && *usd > 0)
                return *usd;
        for (const auto& [key, usd] : perSize)
            if (usd > 0)
                return usd;
    }
    if (model->imageOutputUsd && *model->imageOutputUsd > 0)
        return *model->imageOutputUsd;
    return std::nullopt;
}

const AiModelConfig* findVoiceModel(const List<AiModelConfig>& models, std::string_view modelId)
{
    for (const AiModelConfig& model : models)
        if (model.id == modelId)
            return &model;
    for (const AiModelConfig& model : models)
        if (model.id == "gemini-2.5-pro-preview-tts")
            return &model;
    for (const AiModelConfig& model : models)
        if (hasVoiceCapability(model))
            return &model;
    return nullptr;
}

std::optional<double> ttsProviderOutputUsd(const AiModelConfig& model)
{
    if (model.pricing.empty())
        return std::nullopt;
    for (const char* unit : {"audio", "voice"})
        if (const AiModelPricing* price = firstPricing(model, unit); price && price->output.value_or(0) > 0)
            return *price->output;
    if (hasVoiceCapability(model))
        if (const AiModelPricing* price = firstPricing(model, "image"); price && price->output.value_or(0) > 0)
            return *price->output;
    return std::nullopt;
}

std::optional<std::pair<double, double>> voiceTokenPricing(const AiModelConfig& model, std::int64_t totalTokens)
{
    std::vector<const AiModelPricing*> tokens;
    for (const AiModelPricing& price : model.pricing)
        if (price.unit == "tokens")
            tokens.push_back(&price);
    if (tokens.empty())
        return std::nullopt;
    const std::string_view wanted = totalTokens > 200000 ? ">" : "<=";
    const AiModelPricing* chosen = tokens.front();
    for (const AiModelPricing* price : tokens)
        if (price->contextThreshold && price->contextThreshold->find(wanted) != std::string::npos) {
            chosen = price;
            break;
        }
    const double in = chosen->input.value_or(0);
    const double out = chosen->output.value_or(0);
    if (in <= 0 && out <= 0)
        return std::nullopt;
    return std::pair{in, out};
}

double costOf(const OrderedMap<double>& costs, std::string_view key)
{
    const double* cost = costs.find(key);
    return cost ? *cost : 0.0;
}

// The shortest text that reads back the same value, with ".0" on whole numbers.
std::string number(double value)
{
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    std::string text(buffer.data(), end);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace

double round3(double x) { return std::round(x * 1000.0) / 1000.0; }

std::string AiCostEstimate::toString() const
{
    std::string map = "{";
    bool first = true;
    for (const auto& [key, value] : breakdown) {
        map += (first ? "" : ", ") + key + ": " + number(value);
        first = false;
    }
    map += "}";
    return "AiCostEstimate(userCostDzd: " + number(userCostDzd) + ", providerCostUsd: " + number(providerCostUsd)
           + ", breakdown: " + map + ")";
}

double AiCalculator::rate() const
{
    const double rate = m_config.exchangeRate;
    return std::isfinite(rate) && rate > 0 ? rate : kDefaultExchangeRate;
}

const AiModelConfig* AiCalculator::findModel(std::string_view modelId, std::string_view fallbackId) const
{
    const List<AiModelConfig>& models = m_config.models;
    for (const std::string_view id : {modelId, fallbackId}) {
        const std::string_view bare = stripped(id);
        for (const AiModelConfig& model : models)
            if (model.id == id || model.id == bare)
                return &model;
    }
    return models.empty() ? nullptr : &models[0];
}

double AiCalculator::attachmentExtraUserDzd(std::int64_t count, std::string_view resolution) const
{
    if (count < 1)
        return 0;
    const ResolvedAiModelsBilling& billing = m_config.billingResolved;
    const auto files = static_cast<double>(count);
    double usd = billing.referencePerFileUsd * files;
    if (resolution == "high")
        usd += files * billing.referenceHighResolutionExtraPerFileUsd;
    if (resolution == "low")
        usd -= files * billing.referenceLowResolutionDiscountPerFileUsd;
    return round3(usd * rate() * billing.markupMultiplier);
}

AiCostEstimate AiCalculator::estimateTextGeneration(std::string_view modelId) const
{
    const ResolvedAiModelsBilling& billing = m_config.billingResolved;
    const AiModelConfig* model = findModel(modelId, "gemini-3-flash-preview");
    const AiModelPricing* pricing = model ? firstPricing(*model, "tokens") : nullptr;
    const std::int64_t p = billing.estimatedPromptTokens;
    const std::int64_t o = billing.estimatedOutputTokens;
    const bool free = !pricing || p + o < billing.freeTierMaxPromptTokens;
    AiCostEstimate estimate;
    if (!free) {
        const double usd = static_cast<double>(p) / 1'000'000 * pricing->input.value_or(0)
                           + static_cast<double>(o) / 1'000'000 * pricing->output.value_or(0);
        estimate.providerCostUsd = usd;
        estimate.userCostDzd = round3(rate() * usd * billing.markupMultiplier);
    }
    estimate.breakdown = {{"estimatedPromptTokens", static_cast<double>(p)},
                          {"estimatedOutputTokens", static_cast<double>(o)},
                          {"isFree", free ? 1.0 : 0.0}};
    return estimate;
}

AiCostEstimate AiCalculator::estimateImageGeneration(std::int64_t attachmentCount,
                                                     const std::optional<std::string>& imageSize,
                                                     std::string_view mediaResolution, std::string_view modelId,
                                                     std::int64_t referenceImageCount,
                                                     std::string_view attachmentResolution,
                                                     double featureAddons) const
{
    const double markup = m_config.billingResolved.markupMultiplier;
    const OrderedMap<double>& costs = m_config.resolutionCosts;
    const AiModelConfig* model = findModel(modelId, "gemini-3.1-flash-image-preview");
    const AiModelPricing* imagePrice = model ? firstPricing(*model, "image") : nullptr;
    const std::optional<double> catalogueUsd = catalogImageProviderUsd(model, imageSize);

    double providerCostUsd = m_config.defaultImageCostDzd / rate();
    bool priced = true;
    if (imagePrice && imagePrice->output)
        providerCostUsd = *imagePrice->output;
    else if (catalogueUsd)
        providerCostUsd = *catalogueUsd;
    else
        priced = false;
    const double costDzd = priced ? rate() * providerCostUsd : m_config.defaultImageCostDzd;
    const double base = model && model->localCost ? *model->localCost : round3(costDzd * markup);
    const double baseCostDzd = round3(base);

    const double referenceImageExtraDzd =
        round3(static_cast<double>(referenceImageCount) * m_config.referenceImageCostDzd);
    const double attachmentExtraDzd = attachmentExtraUserDzd(attachmentCount, attachmentResolution);

    const bool tiered = modelIdSupportsImageOutputTiers(modelId);
    std::string_view outputKey = mediaResolution;
    if (tiered && imageSize)
        outputKey = *imageSize == "4K"   ? "MEDIA_RESOLUTION_HIGH"
                    : *imageSize == "2K" ? "MEDIA_RESOLUTION_MEDIUM"
                                         : "MEDIA_RESOLUTION_LOW";
    const double outputResolutionExtraDzd = tiered ? round3(costOf(costs, outputKey)) : 0.0;
    const double d = costOf(costs, mediaResolution) - costOf(costs, "MEDIA_RESOLUTION_LOW");
    const double referenceResolutionExtraDzd = d > 0 ? round3(d) : 0.0;
    const double resolutionExtraDzd = round3(outputResolutionExtraDzd + referenceResolutionExtraDzd);
    const double addons = round3(featureAddons);

    AiCostEstimate estimate;
    estimate.providerCostUsd = providerCostUsd;
    estimate.userCostDzd =
        round3(baseCostDzd + referenceImageExtraDzd + attachmentExtraDzd + resolutionExtraDzd + addons);
    estimate.breakdown = {{"baseCostDzd", baseCostDzd},
                          {"referenceImageExtraDzd", referenceImageExtraDzd},
                          {"attachmentExtraDzd", attachmentExtraDzd},
                          {"outputResolutionExtraDzd", outputResolutionExtraDzd},
                          {"referenceResolutionExtraDzd", referenceResolutionExtraDzd},
                          {"resolutionExtraDzd", resolutionExtraDzd},
                          {"featureAddonsDzd", addons},
                          {"iterations", 1.0},
                          {"referenceImageCount", static_cast<double>(referenceImageCount)},
                          {"attachmentCount", static_cast<double>(attachmentCount)}};
    return estimate;
}

AiCostEstimate AiCalculator::estimateVoiceover(std::int64_t attachmentCount, bool enhanceScript,
                                               std::string_view modelId, std::int64_t textLength) const
{
    const ResolvedAiModelsBilling& billing = m_config.billingResolved;
    const ResolvedTtsTokenEstimate& tts = billing.ttsTokenEstimate;
    const std::int64_t maxTokens = tts.maxTotalTokens >= 0 ? tts.maxTotalTokens : kDefaultMaxTotalTokens;
    const auto clampTokens = [&](std::int64_t n) { return std::clamp<std::int64_t>(n, 0, maxTokens); };

    auto c = static_cast<std::int64_t>(std::llround(static_cast<double>(textLength) / 4.0));
    if (c < 1)
        c = attachmentCount > 0 ? tts.whenAttachmentsOnlyTokens : tts.whenScriptEmptyTokens;
    const std::int64_t prompt = clampTokens(c + tts.promptBaseTokens + attachmentCount * tts.promptPerAttachmentTokens);
    const std::int64_t output = clampTokens(std::max<std::int64_t>(
        tts.outputMinimumTokens, std::llround(static_cast<double>(c) * tts.outputToTextTokenRatio)));

    const double markup = billing.markupMultiplier;
    const double minimum = round3(billing.voiceMinimumChargeUsd * rate());
    double base = minimum;
    if (const AiModelConfig* model = findVoiceModel(m_config.models, modelId)) {
        if (model->localCost) {
            base = round3(*model->localCost);
        } else if (const auto usd = ttsProviderOutputUsd(*model)) {
            base = round3(markup * *usd * rate());
        } else if (const auto prices = voiceTokenPricing(*model, prompt + output)) {
            base = round3(markup * rate()
                          * (static_cast<double>(prompt) / 1'000'000 * prices->first
                             + static_cast<double>(output) / 1'000'000 * prices->second));
        }
    }
    const double attachmentExtraDzd = attachmentExtraUserDzd(attachmentCount, "medium");
    const double enhanceAddonDzd = enhanceScript ? round3(billing.voiceScriptEnhancementAddonUsd * rate()) : 0.0;

    AiCostEstimate estimate;
    estimate.userCostDzd = round3(base + attachmentExtraDzd + enhanceAddonDzd);
    estimate.providerCostUsd = estimate.userCostDzd / rate();
    estimate.breakdown = {{"fixedCostDzd", base},
                          {"attachmentExtraDzd", attachmentExtraDzd},
                          {"enhanceAddonDzd", enhanceAddonDzd},
                          {"attachmentCount", static_cast<double>(attachmentCount)},
                          {"estimatedPromptTokens", static_cast<double>(prompt)},
                          {"estimatedOutputTokens", static_cast<double>(output)}};
    return estimate;
}

AiCostEstimate AiCalculator::estimateImageLandingPage() const
{
    AiCostEstimate estimate;
    estimate.userCostDzd = round3(m_config.billingResolved.landingPageImageFixedChargeUsd * rate());
    estimate.providerCostUsd = estimate.userCostDzd / rate();
    estimate.breakdown = {{"fixedCostDzd", estimate.userCostDzd}};
    return estimate;
}

AiCalculator aiCalculatorFor(const AppConfig* config)
{
    if (!config)
        return AiCalculator();
    OrderedJson section = config->aiModels ? config->aiModels->toJson().value() : OrderedJson::object();
    if (!section.is_object())
        section = OrderedJson::object();
    OrderedJson models = section.contains("models") && section["models"].is_array() ? section["models"]
                                                                                     : OrderedJson::array();
    // Catalogue rows join as plain entries (id and output modalities) unless the
    // AI section already lists them.
    if (config->models) {
        for (const ModelCatalogRow& row : config->models->data) {
            const bool listed = std::any_of(models.begin(), models.end(), [&](const OrderedJson& m) {
                return m.is_object() && m.value("id", std::string()) == row.id;
            });
            if (listed)
                continue;
            OrderedJson entry = {{"id", row.id}, {"capabilities", OrderedJson::array()}};
            for (const std::string& modality : row.outputModalities())
                entry["capabilities"].push_back(modality);
            models.push_back(std::move(entry));
        }
    }
    if (models.empty())
        return AiCalculator();
    section["models"] = std::move(models);
    return AiCalculator(parseModel<AiCalculatorConfig>(section.dump()));
}

AiCalculator aiCalculatorFor(const ConfigRepository& configs) { return aiCalculatorFor(configs.cached().get()); }

}  // namespace selvo
