#include "selvo/ai/ai_calculator.h"
#include "selvo/config/app_config.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace selvo {

namespace {

AiCalculator calculatorOf(const std::string& configJson)
{
    return AiCalculator(parseModel<AiCalculatorConfig>(configJson));
}

}  // namespace

TEST(AiCalculatorTest, Round3HalvesAwayFromZero)
{
    const struct {
        double in;
        double out;
    } cases[] = {{1.0005, 1.001}, {-1.0005, -1.001}, {2.0004, 2.0}, {85.15000000000001, 85.15}, {0.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(round3(c.in), c.out) << c.in;
}

TEST(AiCalculatorTest, BuiltInDefaultsWithoutModels)
{
    const AiCalculator calc;
    const AiCostEstimate image = calc.estimateImageGeneration(0, std::nullopt, "MEDIA_RESOLUTION_LOW");
    EXPECT_DOUBLE_EQ(image.userCostDzd, 85.15);
    EXPECT_DOUBLE_EQ(image.breakdown.at("baseCostDzd"), 85.15);
    EXPECT_DOUBLE_EQ(image.providerCostUsd, 0.131);
    std::vector<std::string> keys;
    for (const auto& [key, value] : image.breakdown)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"baseCostDzd", "referenceImageExtraDzd", "attachmentExtraDzd",
                                              "outputResolutionExtraDzd", "referenceResolutionExtraDzd",
                                              "resolutionExtraDzd", "featureAddonsDzd", "iterations",
                                              "referenceImageCount", "attachmentCount"}));

    EXPECT_DOUBLE_EQ(calc.estimateImageLandingPage().userCostDzd, 100);
    EXPECT_EQ(calc.estimateImageLandingPage().toString(),
              "AiCostEstimate(userCostDzd: 100.0, providerCostUsd: 0.38461538461538464, "
              "breakdown: {fixedCostDzd: 100.0})");

    // No voice model at all: the 50 DZD minimum, 25 more for an enhanced script.
    EXPECT_DOUBLE_EQ(calc.estimateVoiceover(0, false, "gemini-2.5-pro-preview-tts", 100).userCostDzd, 50);
    EXPECT_DOUBLE_EQ(calc.estimateVoiceover(0, true, "x", 100).userCostDzd, 75);
    // One medium attachment: 0.1 USD x 260 x 2.5.
    EXPECT_DOUBLE_EQ(calc.estimateVoiceover(1, false, "x", 0).breakdown.at("attachmentExtraDzd"), 65);
}

TEST(AiCalculatorTest, ImageGenerationResolutionAndReferenceExtras)
{
    const AiCalculator calc = calculatorOf(R"({"models":[{"id":"gemini-3.1-flash-image-preview",
        "imageOutputPerSizeUsd":{"1K":0.04,"4K":0.16}}]})");
    const struct {
        std::optional<std::string> size;
        const char* resolution;
        double outputExtra;
        double referenceExtra;
        double base;
    } cases[] = {
        {"4K", "MEDIA_RESOLUTION_HIGH", 10, 10, round3(0.16 * 260 * 2.5)},
        {"1K", "MEDIA_RESOLUTION_MEDIUM", 0, 5, round3(0.04 * 260 * 2.5)},
        {std::nullopt, "MEDIA_RESOLUTION_MEDIUM", 5, 5, round3(0.04 * 260 * 2.5)},
    };
    for (const auto& c : cases) {
        const AiCostEstimate e = calc.estimateImageGeneration(0, c.size, c.resolution);
        EXPECT_DOUBLE_EQ(e.breakdown.at("outputResolutionExtraDzd"), c.outputExtra) << c.resolution;
        EXPECT_DOUBLE_EQ(e.breakdown.at("referenceResolutionExtraDzd"), c.referenceExtra) << c.resolution;
        EXPECT_DOUBLE_EQ(e.breakdown.at("baseCostDzd"), c.base) << c.resolution;
        EXPECT_DOUBLE_EQ(e.userCostDzd, round3(c.base + c.outputExtra + c.referenceExtra)) << c.resolution;
    }

    // An untiered model adds no output extra; references and attachments add their own.
    const AiCalculator local = calculatorOf(R"({"models":[{"id":"flux","localCost":40}]})");
    const AiCostEstimate e = local.estimateImageGeneration(2, std::string("4K"), "MEDIA_RESOLUTION_LOW", "flux", 3,
                                                           "low", 7.5);
    EXPECT_DOUBLE_EQ(e.breakdown.at("baseCostDzd"), 40);
    EXPECT_DOUBLE_EQ(e.breakdown.at("outputResolutionExtraDzd"), 0);
    EXPECT_DOUBLE_EQ(e.breakdown.at("referenceImageExtraDzd"), 15);
    EXPECT_DOUBLE_EQ(e.breakdown.at("attachmentExtraDzd"), round3(2 * (0.1 - 0.05) * 260 * 2.5));
    EXPECT_DOUBLE_EQ(e.userCostDzd, round3(40 + 15 + 65 + 7.5));
    EXPECT_DOUBLE_EQ(local.estimateImageGeneration(0, std::nullopt, "MEDIA_RESOLUTION_LOW", "flux", 0, "high")
                         .breakdown.at("attachmentExtraDzd"),
                     0);
}

TEST(AiCalculatorTest, ModelLookupAndTextGeneration)
{
    const AiCalculator calc = calculatorOf(R"({"models":[
        {"id":"first","pricing":[{"input":1,"output":2,"unit":"tokens"}]},
        {"id":"gemini-3-flash-preview","pricing":[{"input":0.5,"output":3}]},
        {"id":"free"}]})");
    const struct {
        const char* id;
        double usd;
    } cases[] = {
        {"google/gemini-3-flash-preview", 2000e-6 * 0.5 + 1000e-6 * 3},
        {"unknown", 2000e-6 * 0.5 + 1000e-6 * 3},  // the named fallback
        {"first", 2000e-6 * 1 + 1000e-6 * 2},
    };
    for (const auto& c : cases) {
        const AiCostEstimate e = calc.estimateTextGeneration(c.id);
        EXPECT_DOUBLE_EQ(e.providerCostUsd, c.usd) << c.id;
        EXPECT_DOUBLE_EQ(e.userCostDzd, round3(c.usd * 260 * 2.5)) << c.id;
        EXPECT_EQ(e.breakdown.at("isFree"), 0.0) << c.id;
    }
    EXPECT_EQ(calc.estimateTextGeneration("free").breakdown.at("isFree"), 1.0);
    // Without the named fallback, an unknown id takes the first model.
    const AiCalculator noFallback = calculatorOf(R"({"models":[{"id":"a","pricing":[{"input":1,"output":1}]}]})");
    EXPECT_GT(noFallback.estimateTextGeneration("zzz").userCostDzd, 0);
    const AiCalculator generous = calculatorOf(R"({"models":[{"id":"a","pricing":[{"input":1,"output":1}]}],
        "billing":{"textGeneration":{"freeTierMaxPromptTokens":3001}}})");
    EXPECT_EQ(generous.estimateTextGeneration("a").userCostDzd, 0);
}

TEST(AiCalculatorTest, VoiceoverPricesAndTokenEstimates)
{
    const AiCalculator calc = calculatorOf(R"({"models":[
        {"id":"tokens","pricing":[{"input":1,"output":10,"contextThreshold":"<=200000"},
                                  {"input":2,"output":20,"contextThreshold":">200000"}]},
        {"id":"audio","pricing":[{"output":0.5,"unit":"image"},{"output":0.02,"unit":"audio"}],"capabilities":["voice"]},
        {"id":"local","localCost":30}]})");
    // textLength 2 rounds to 1 token; textLength 1 to 0, so the empty-script estimate applies.
    const struct {
        std::int64_t length;
        std::int64_t attachments;
        double prompt;
        double output;
    } tokens[] = {{2, 0, 1 + 400, 300}, {1, 0, 200 + 400, 500}, {0, 2, 400 + 400 + 600, 1000}, {4000, 0, 1400, 2500}};
    for (const auto& t : tokens) {
        const AiCostEstimate e = calc.estimateVoiceover(t.attachments, false, "tokens", t.length);
        EXPECT_EQ(e.breakdown.at("estimatedPromptTokens"), t.prompt) << t.length;
        EXPECT_EQ(e.breakdown.at("estimatedOutputTokens"), t.output) << t.length;
    }
    const AiCostEstimate byTokens = calc.estimateVoiceover(0, false, "tokens", 4000);
    EXPECT_DOUBLE_EQ(byTokens.breakdown.at("fixedCostDzd"), round3(2.5 * 260 * (1400e-6 * 1 + 2500e-6 * 10)));
    EXPECT_DOUBLE_EQ(calc.estimateVoiceover(0, false, "audio", 10).userCostDzd, round3(2.5 * 0.02 * 260));
    EXPECT_DOUBLE_EQ(calc.estimateVoiceover(0, true, "local", 10).userCostDzd, 55);

    // Above 200000 tokens the ">" entry prices the work.
    const AiCalculator big = calculatorOf(R"({"models":[{"id":"tokens","pricing":[
        {"input":1,"output":10,"contextThreshold":"<=200000"},{"input":2,"output":20,"contextThreshold":">200000"}]}],
        "billing":{"voiceGeneration":{"ttsTokenEstimate":{"maxTotalTokens":1000000,"outputToTextTokenRatio":1}}}})");
    const AiCostEstimate large = big.estimateVoiceover(0, false, "tokens", 1'000'000);
    EXPECT_DOUBLE_EQ(large.breakdown.at("fixedCostDzd"), round3(2.5 * 260 * (250400e-6 * 2 + 250000e-6 * 20)));
}

TEST(AiCalculatorTest, RemoteBillingWinsButBrokenBoundsFallBack)
{
    const AiCalculator zeroMarkup = calculatorOf(R"({"models":[{"id":"m"}],"billing":{"retailMarkup":{"multiplier":0}}})");
    EXPECT_EQ(zeroMarkup.estimateImageGeneration(1, std::nullopt, "MEDIA_RESOLUTION_LOW", "m").userCostDzd, 0);

    // A zero exchange rate would divide by zero; the built-in rate stands in.
    const AiCalculator zeroRate = calculatorOf(R"({"exchangeRate":0,"models":[{"id":"m"}]})");
    const AiCostEstimate landing = zeroRate.estimateImageLandingPage();
    EXPECT_DOUBLE_EQ(landing.userCostDzd, 100);
    EXPECT_TRUE(std::isfinite(landing.providerCostUsd));
    EXPECT_DOUBLE_EQ(zeroRate.estimateImageGeneration(0, std::nullopt, "MEDIA_RESOLUTION_LOW", "m").userCostDzd,
                     85.15);
    EXPECT_DOUBLE_EQ(calculatorOf(R"({"exchangeRate":-5})").rate(), 260);

    // A negative token bound leaves no range to clamp into; the default bound applies.
    const AiCalculator negativeBound = calculatorOf(
        R"({"billing":{"voiceGeneration":{"ttsTokenEstimate":{"maxTotalTokens":-1}}}})");
    const AiCostEstimate voice = negativeBound.estimateVoiceover(0, false, "x", 40);
    EXPECT_EQ(voice.breakdown.at("estimatedPromptTokens"), 410);
}

TEST(AiCalculatorTest, MergeBillingTakesPresentValues)
{
    EXPECT_EQ(mergeAiModelsBilling(std::nullopt), ResolvedAiModelsBilling{});
    AIModelsBilling remote;
    remote.retailMarkup.multiplier = -1;
    remote.textGeneration.estimatedPromptTokensDefault = 0;
    remote.voiceGeneration.ttsTokenEstimate = TtsTokenEstimateBilling{.promptBaseTokens = 9};
    const ResolvedAiModelsBilling merged = mergeAiModelsBilling(remote);
    EXPECT_EQ(merged.markupMultiplier, -1);
    EXPECT_EQ(merged.estimatedPromptTokens, 0);
    EXPECT_EQ(merged.estimatedOutputTokens, 1000);
    EXPECT_EQ(merged.ttsTokenEstimate.promptBaseTokens, 9);
    EXPECT_EQ(merged.ttsTokenEstimate.maxTotalTokens, 32000);
}

TEST(AiCalculatorTest, CalculatorForTheRemoteConfiguration)
{
    EXPECT_EQ(aiCalculatorFor(static_cast<const AppConfig*>(nullptr)).config(), AiCalculatorConfig{});

    // Rates without models are not used.
    AppConfig noModels;
    noModels.aiModels = AIModelsConfig{.exchangeRate = 100};
    EXPECT_EQ(aiCalculatorFor(&noModels).config(), AiCalculatorConfig{});

    AppConfig withModels = noModels;
    withModels.aiModels->models.push_back(AIModel{.id = "m", .name = "M", .description = "", .active = true});
    EXPECT_EQ(aiCalculatorFor(&withModels).config().exchangeRate, 100);
    EXPECT_EQ(aiCalculatorFor(&withModels).config().models.size(), 1u);

    // Catalogue rows alone bring the section's rates into play.
    AppConfig catalogueOnly = noModels;
    catalogueOnly.models = ModelsCatalogConfig{.data = {ModelCatalogRow{.id = "row"}, ModelCatalogRow{.id = "m"}}};
    catalogueOnly.aiModels->models.push_back(withModels.aiModels->models[0]);
    const AiCalculatorConfig merged = aiCalculatorFor(&catalogueOnly).config();
    ASSERT_EQ(merged.models.size(), 2u);
    EXPECT_EQ(merged.models[0].id, "m");
    EXPECT_EQ(merged.models[1].id, "row");
}

}  // namespace selvo
