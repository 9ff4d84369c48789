#include "selvo/ai/image_gen_caps.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace selvo {

namespace {

ModelCatalogRow row(const std::string& providerSlug, const std::string& imageGeneration, const std::string& id = "m")
{
    std::string text = R"({"id":")" + id + R"(","provider_slug":")" + providerSlug + "\"";
    if (!imageGeneration.empty())
        text += R"(,"capabilities":{"image_generation":)" + imageGeneration + "}";
    return parseModel<ModelCatalogRow>(text + "}");
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(ImageGenCapsTest, DefaultsDependOnProviderAndId)
{
    const ImageGenCaps generic = resolveImageGenCaps(std::nullopt, "gemini-3.1-flash-image-preview");
    EXPECT_FALSE(generic.supportsGoogleSearch);
    EXPECT_EQ(generic.backgroundOptions, (Texts{"auto", "opaque", "transparent"}));
    EXPECT_EQ(generic.aspectRatios.size(), 6u);
    EXPECT_TRUE(modelIdSupportsImageOutputTiers("gemini-3.1-flash-image-preview"));

    const ImageGenCaps gemini = resolveImageGenCaps(row("Google", ""), " Gemini-3-Pro-Image-Preview ");
    EXPECT_TRUE(gemini.supportsGoogleSearch);
    EXPECT_FALSE(gemini.supportsImageSearch);
    EXPECT_EQ(gemini.aspectRatios.size(), 11u);
    EXPECT_EQ(gemini.backgroundOptions, (Texts{"auto", "opaque"}));
    EXPECT_TRUE(resolveImageGenCaps(row("google", ""), "gemini-3.1-flash-image-preview").supportsImageSearch);
}

TEST(ImageGenCapsTest, CatalogueDescriptionReplacesDefaults)
{
    const ImageGenCaps caps = resolveImageGenCaps(
        row("google", R"({"allowed_aspect_ratios":["1:1","square",2],"output_size_tiers":["1K","",8],)"
                      R"("input_resolution_tiers":[],"toggles":{},"params":{"background":[]},)"
                      R"("pricing_addons_dzd":{"transparent_background":15}})"),
        "gemini-3-pro-image");
    EXPECT_EQ(caps.aspectRatios, Texts{"1:1"});
    EXPECT_EQ(caps.outputSizeTiers, (Texts{"1K", "8"}));
    EXPECT_EQ(caps.inputResolutionTiers.size(), 3u);
    EXPECT_FALSE(caps.supportsGoogleSearch);  // an empty toggles object turns both off
    EXPECT_FALSE(caps.supportsImageSearch);
    EXPECT_TRUE(caps.backgroundOptions.empty());
    for (const char* background : {"transparent", "TransParent"})
        EXPECT_EQ(featureAddonsDzd(caps, background), 15) << background;
    EXPECT_EQ(featureAddonsDzd(caps, "auto"), 0);

    EXPECT_EQ(resolveImageGenCaps(row("x", R"({"allowed_aspect_ratios":["wide"]})"), "m").aspectRatios.size(), 6u);
    EXPECT_TRUE(resolveImageGenCaps(row("x", R"({"toggles":{"google_search":true,"image_search":1}})"), "m")
                    .supportsGoogleSearch);
    EXPECT_THROW((void)resolveImageGenCaps(row("x", R"({"pricing_addons_dzd":{"transparent_background":"15"}})"), "m"),
                 JsonReadError);
}

TEST(ImageGenCapsTest, RowLookupAndOutputTiers)
{
    const ModelsCatalogConfig catalog{.data = {row("p", "", "bare"), row("p", "", "models/prefixed")}};
    EXPECT_EQ(catalogRowForModelId(catalog, "  bare ")->id, "bare");
    EXPECT_FALSE(catalogRowForModelId(catalog, "prefixed"));
    EXPECT_FALSE(catalogRowForModelId(catalog, " "));
    EXPECT_FALSE(catalogRowForModelId(std::nullopt, "bare"));

    const ModelCatalogRow mixed = row("p", R"({"output_size_tiers":["1K","8K"]})");
    EXPECT_EQ(imageOutputTiersForCatalogRow(mixed), Texts{"1K"});
    EXPECT_TRUE(modelIdSupportsImageOutputTiers("anything", mixed));
    EXPECT_FALSE(modelIdSupportsImageOutputTiers("gpt-image-1", row("p", R"({"output_size_tiers":["8K"]})")));

    const struct {
        const char* id;
        bool tiered;
    } ids[] = {{"gpt-image", true}, {"GPT-IMAGE-1", true}, {"gemini-2.5-flash-image", true},
               {"gemini-3-flash-preview", false}, {"flux", false}};
    for (const auto& c : ids)
        EXPECT_EQ(modelIdSupportsImageOutputTiers(c.id), c.tiered) << c.id;
}

}  // namespace selvo
