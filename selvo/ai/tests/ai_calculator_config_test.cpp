#include "selvo/ai/ai_calculator_config.h"
#include "selvo/ai/ai_model.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace selvo {

TEST(AiCalculatorConfigTest, MissingKeysTakeTheBuiltInDefaults)
{
    const AiCalculatorConfig defaults;
    EXPECT_EQ(defaults.exchangeRate, 260);
    EXPECT_EQ(defaults.defaultImageCostDzd, 34.06);
    EXPECT_EQ(defaults.referenceImageCostDzd, 5);
    EXPECT_EQ(defaults.resolutionCosts, (OrderedMap<double>{{"MEDIA_RESOLUTION_LOW", 0.0},
                                                            {"MEDIA_RESOLUTION_MEDIUM", 5.0},
                                                            {"MEDIA_RESOLUTION_HIGH", 10.0}}));
    EXPECT_EQ(defaults.billingResolved.voiceMinimumChargeUsd, 0.19230769230769232);
    EXPECT_EQ(defaults.billingResolved.landingPageImageFixedChargeUsd, 0.38461538461538464);
    EXPECT_EQ(defaults.billingResolved.ttsTokenEstimate.maxTotalTokens, 32000);
    for (const char* text : {"{}", R"({"exchangeRate":null,"resolutionCosts":{},"models":null,"billing":[]})",
                             R"({"resolutionCosts":[1],"billing":"none"})"})
        EXPECT_EQ(parseModel<AiCalculatorConfig>(text), defaults) << text;

    const auto set = parseModel<AiCalculatorConfig>(
        R"({"exchangeRate":250,"defaultImageCost":30.5,"referenceImageCost":0,)"
        R"("resolutionCosts":{"MEDIA_RESOLUTION_LOW":null}})");
    EXPECT_EQ(set.exchangeRate, 250);
    EXPECT_EQ(set.defaultImageCostDzd, 30.5);
    EXPECT_EQ(set.referenceImageCostDzd, 0);
    EXPECT_EQ(set.resolutionCosts, (OrderedMap<double>{{"MEDIA_RESOLUTION_LOW", 0.0}}));

    for (const char* bad : {R"({"exchangeRate":"260"})", R"({"defaultImageCost":true})", R"({"models":{}})",
                            R"({"models":["gemini"]})", R"({"resolutionCosts":{"MEDIA_RESOLUTION_HIGH":"10"}})",
                            R"({"models":[{"pricing":[{"input":"1"}]}]})", R"({"models":[{"capabilities":"text"}]})"})
        EXPECT_THROW((void)parseModel<AiCalculatorConfig>(bad), JsonReadError) << bad;
    try {
        (void)parseModel<AiCalculatorConfig>(R"({"resolutionCosts":{"MEDIA_RESOLUTION_HIGH":"10"}})");
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(),
                     "AiCalculatorConfig.resolutionCosts: MEDIA_RESOLUTION_HIGH: expected a number, got text");
    }
}

TEST(AiCalculatorConfigTest, ModelEntriesReadLeniently)
{
    const auto config = parseModel<AiCalculatorConfig>(R"({"models":[
        {"id":"img","pricing":[{"output":0.04,"unit":"image"},{"input":null}],"localCost":40,
         "capabilities":["image",1,null],
         "imageOutputPerSizeUsd":{"1K":0.04,"2K":"0.08"," 4K":" 0.16 ","":1,"0K":0,"neg":-1,"inf":"Infinity",
                                  "minf":"-Infinity","nan":"NaN","big":"1e999","word":"cheap","plus":"+2","flag":true}},
        {}, {"id":"x","imageOutputPerSizeUsd":["1K",1],"localCost":null}]})");
    ASSERT_EQ(config.models.size(), 3u);
    const AiModelConfig& image = config.models[0];
    EXPECT_EQ(image.localCost, 40.0);
    EXPECT_EQ(image.pricing[0].unit, "image");
    EXPECT_EQ(image.pricing[1].unit, "tokens");
    EXPECT_EQ(image.pricing[1].input, std::nullopt);
    EXPECT_EQ(image.capabilities, (List<std::string>{"image", "1", "null"}));
    EXPECT_EQ(image.imageOutputPerSizeUsd,
              (OrderedMap<double>{{"1K", 0.04}, {"2K", 0.08}, {" 4K", 0.16}, {"plus", 2.0}}));
    EXPECT_EQ(config.models[1], AiModelConfig{});
    EXPECT_EQ(config.models[2], AiModelConfig{.id = "x"});
}

TEST(AiCalculatorConfigTest, AnAIModelWrittenForTheCalculatorReadsBack)
{
    const AIModel model = parseModel<AIModel>(
        R"({"id":"gemini-3-flash-preview","name":"Flash","description":"d","capabilities":["text"],)"
        R"("pricing":[{"input":0.3,"output":2.5,"unit":"tokens","contextThreshold":"<=200000"}],)"
        R"("localCost":12,"isNew":true,"active":true,"tools":{"googleSearch":true}})");
    OrderedJson map = OrderedJson::object();
    map["models"] = OrderedJson::array({model.toJson().value()});
    const auto config = parseModel<AiCalculatorConfig>(map.dump());
    ASSERT_EQ(config.models.size(), 1u);
    EXPECT_EQ(config.models[0].id, "gemini-3-flash-preview");
    EXPECT_EQ(config.models[0].localCost, 12.0);
    EXPECT_EQ(config.models[0].pricing[0].contextThreshold, "<=200000");
    EXPECT_EQ(config.models[0].pricing[0].output, 2.5);
}

TEST(AiCalculatorConfigTest, BillingValuesWinOverDefaultsWhenPresent)
{
    const auto config = parseModel<AiCalculatorConfig>(R"({"billing":{
        "retailMarkup":{"multiplier":0},
        "referenceAttachmentSurcharge":{"perFileUsd":-0.2,"lowResolutionDiscountPerFileUsd":null},
        "imageGeneration":null,
        "textGeneration":{"freeTierMaxPromptTokens":1500.9,"estimatedOutputTokensDefault":-3.9},
        "voiceGeneration":{"minimumChargeUsd":0.5,"ttsTokenEstimate":{"maxTotalTokens":100,"outputToTextTokenRatio":3}},
        "landingPageImage":{}}})");
    const ResolvedAiModelsBilling& billing = config.billingResolved;
    EXPECT_EQ(billing.markupMultiplier, 0.0);
    EXPECT_EQ(billing.referencePerFileUsd, -0.2);
    EXPECT_EQ(billing.referenceHighResolutionExtraPerFileUsd, 0.05);
    EXPECT_EQ(billing.referenceLowResolutionDiscountPerFileUsd, 0.05);
    EXPECT_EQ(billing.freeTierMaxPromptTokens, 1500);
    EXPECT_EQ(billing.estimatedPromptTokens, 2000);
    EXPECT_EQ(billing.estimatedOutputTokens, -3);
    EXPECT_EQ(billing.voiceMinimumChargeUsd, 0.5);
    EXPECT_EQ(billing.voiceScriptEnhancementAddonUsd, 0.09615384615384616);
    EXPECT_EQ(billing.ttsTokenEstimate.maxTotalTokens, 100);
    EXPECT_EQ(billing.ttsTokenEstimate.outputToTextTokenRatio, 3.0);
    EXPECT_EQ(billing.ttsTokenEstimate.promptBaseTokens, 400);
    EXPECT_EQ(billing.landingPageImageFixedChargeUsd, 100.0 / 260.0);

    EXPECT_EQ(parseModel<AiCalculatorConfig>(R"({"billing":{"voiceGeneration":{"ttsTokenEstimate":"x"}}})")
                  .billingResolved,
              ResolvedAiModelsBilling{});
    for (const char* bad : {R"({"billing":{"textGeneration":"1000"}})",
                            R"({"billing":{"retailMarkup":{"multiplier":"2"}}})",
                            R"({"billing":{"voiceGeneration":{"ttsTokenEstimate":{"promptBaseTokens":"4"}}}})"})
        EXPECT_THROW((void)parseModel<AiCalculatorConfig>(bad), JsonReadError) << bad;
}

}  // namespace selvo
