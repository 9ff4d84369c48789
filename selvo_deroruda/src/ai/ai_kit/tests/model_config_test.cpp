// Model lists, prices, profiles and the image settings controller over a
// remote configuration published in the window's scope.

#include "selvo/ai/ai_calculator.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>

namespace selvo::ui {
namespace {

std::shared_ptr<const AppConfig> configOf(const std::string& aiModels, const std::string& catalog)
{
    std::string text = R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [],
        "languages": [])";
    if (!aiModels.empty())
        text += R"(, "aiModels": )" + aiModels;
    if (!catalog.empty())
        text += R"(, "models": )" + catalog;
    text += "}";
    return std::make_shared<const AppConfig>(AppConfig::parse(text));
}

// Configured models: an image model priced per image, a text model priced per
// token, an inactive image model and one that a catalogue row shares an id with.
const std::string kConfigured = R"({"models": [
    {"id": "cfg-image", "name": "Configured image", "description": "", "capabilities": ["image"],
     "pricing": [{"input": 0, "output": 0.07, "unit": "image"}], "active": true, "knowledgeCutoff": "2025-01"},
    {"id": "cfg-text", "name": "Configured text", "description": "d", "capabilities": ["text"],
     "pricing": [{"input": 1.25, "output": 10, "unit": "tokens"}], "active": true,
     "tools": {"googleSearch": true}},
    {"id": "cfg-off", "name": "Off", "description": "", "capabilities": ["image"], "pricing": [], "active": false},
    {"id": "shared", "name": "Configured name", "description": "configured", "capabilities": ["text"],
     "pricing": [{"input": 9, "output": 9, "unit": "tokens"}], "localCost": 12, "active": false}
]})";

std::vector<std::string> idsOf(const std::vector<AIModel>& models)
{
    std::vector<std::string> ids;
    for (const AIModel& model : models)
        ids.push_back(model.id);
    return ids;
}

const AIModel& byId(const std::vector<AIModel>& models, const std::string& id)
{
    const auto found = std::find_if(models.begin(), models.end(), [&](const AIModel& m) { return m.id == id; });
    if (found == models.end())
        throw std::runtime_error("no model " + id);
    return *found;
}

class ModelConfigTest : public testing::KitFixture {
public:
    void publish(const std::string& aiModels, const std::string& catalog)
    {
        if (!provider)
            provider = scope->addHolder(new ConfigProvider);
        provider->publish(configOf(aiModels, catalog));
    }
    ConfigProvider* provider = nullptr;
};

TEST_F(ModelConfigTest, WithoutAConfigurationEverythingFallsBack)
{
    EXPECT_TRUE(unifiedImageModels(window.get()).empty());
    EXPECT_TRUE(unifiedTextModels(window.get()).empty());
    EXPECT_EQ(catalogProviderKindForModelId(window.get(), QStringLiteral("gemini-3-pro-image-preview")),
              AiCatalogProviderKind::unknown);
    EXPECT_FALSE(configHasNonEmptyModelsCatalog(window.get()));
    // The known tiered ids still take the size tier.
    EXPECT_TRUE(imageModelSupportsOutputImageSizeTier(window.get(), QStringLiteral("gemini-3-pro-image-preview")));
    EXPECT_FALSE(imageModelSupportsOutputImageSizeTier(window.get(), QStringLiteral("flux-dev")));
}

TEST_F(ModelConfigTest, CatalogueRowsBecomeTheListsWithTheirPrices)
{
    publish(kConfigured, R"({"providers": [], "data": [
        {"id": "plain", "provider_slug": "x"},
        {"id": "both", "provider_slug": "x", "name": "Both", "architecture": {"output_modalities": ["text", "image"]}},
        {"id": "per-size", "provider_slug": "x", "output_modalities": ["image"],
         "pricing": {"image_output_per_size_usd": {"2K": 0.1, "1K": 0.04}}},
        {"id": "one-size", "provider_slug": "x", "output_modalities": ["image"],
         "pricing": {"imageOutputPerSizeUsd": {"2K": "0.1", "bad": "x", "zero": 0}}},
        {"id": "tokens", "provider_slug": "x", "pricing": {"prompt": "0.000002", "completion": 0.000008}},
        {"id": "free", "provider_slug": "x", "pricing": {"prompt": "0", "completion": 0}},
        {"id": "shared", "provider_slug": "x", "name": "Row name", "description": ""},
        {"id": "speech", "provider_slug": "x", "output_modalities": ["speech"]},
        {"id": "both", "provider_slug": "x", "name": "Both again", "output_modalities": ["text"]}
    ]})");

    const std::vector<AIModel> text = unifiedTextModels(window.get());
    const std::vector<AIModel> image = unifiedImageModels(window.get());
    EXPECT_EQ(idsOf(text), (std::vector<std::string>{"plain", "both", "tokens", "free", "shared", "both"}));
    EXPECT_EQ(idsOf(image), (std::vector<std::string>{"both", "per-size", "one-size"}));

    const List<AIModelPricing> textPattern{{.input = 1.25, .output = 10, .unit = "tokens"}};
    const List<AIModelPricing> imagePattern{{.input = 0, .output = 0.07, .unit = "image"}};
    // No modalities and no capability entries: a text model, priced like the text pattern.
    EXPECT_EQ(byId(text, "plain").capabilities, (List<std::string>{"text"}));
    EXPECT_EQ(byId(text, "plain").name, "plain");
    EXPECT_TRUE(byId(text, "plain").active);
    EXPECT_EQ(byId(text, "plain").pricing, textPattern);
    EXPECT_EQ(byId(text, "plain").tools, (AIModelTools{.googleSearch = true}));
    EXPECT_EQ(byId(text, "plain").localCost, std::nullopt);
    // Text and images: in both lists, each with its own pattern's prices.
    EXPECT_EQ(byId(image, "both").capabilities, (List<std::string>{"text", "image"}));
    EXPECT_EQ(byId(image, "both").pricing, imagePattern);
    EXPECT_EQ(byId(image, "both").knowledgeCutoff, "2025-01");
    EXPECT_EQ(text[1].pricing, textPattern);
    // Image prices: "1K" before map order; text values read; non-positive dropped.
    EXPECT_EQ(byId(image, "per-size").pricing, (List<AIModelPricing>{{.input = 0, .output = 0.04, .unit = "image"}}));
    EXPECT_EQ(byId(image, "one-size").pricing, (List<AIModelPricing>{{.input = 0, .output = 0.1, .unit = "image"}}));
    // Per token in the catalogue, per million tokens in the model.
    ASSERT_EQ(byId(text, "tokens").pricing.size(), 1u);
    EXPECT_DOUBLE_EQ(byId(text, "tokens").pricing[0].input, 2);
    EXPECT_DOUBLE_EQ(byId(text, "tokens").pricing[0].output, 8);
    EXPECT_EQ(byId(text, "free").pricing, textPattern);
    // A configured model of the same id: the row's name, the configured prices and flags.
    const AIModel& shared = byId(text, "shared");
    EXPECT_EQ(shared.name, "Row name");
    EXPECT_EQ(shared.description, "configured");
    EXPECT_EQ(shared.pricing, (List<AIModelPricing>{{.input = 9, .output = 9, .unit = "tokens"}}));
    EXPECT_EQ(shared.localCost, 12);
    EXPECT_FALSE(shared.active);
    // Two rows of one id both appear.
    EXPECT_EQ(text.back().name, "Both again");
}

TEST_F(ModelConfigTest, ListsFallBackToTheConfiguredModels)
{
    // Without a catalogue, and with one that yields no model of the kind.
    for (const std::string& catalog :
         {std::string(), std::string(R"({"providers": [], "data": [{"id": "voice", "provider_slug": "x",
                                       "output_modalities": ["speech"]}]})")}) {
        publish(kConfigured, catalog);
        EXPECT_EQ(idsOf(unifiedImageModels(window.get())), (std::vector<std::string>{"cfg-image"})) << catalog;
        EXPECT_EQ(idsOf(unifiedTextModels(window.get())), (std::vector<std::string>{"cfg-text"})) << catalog;
    }
    // Rows alone, without any configured model: the default token price.
    publish(std::string(), R"({"providers": [], "data": [{"id": "plain", "provider_slug": "x"}]})");
    const std::vector<AIModel> text = unifiedTextModels(window.get());
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].pricing, (List<AIModelPricing>{{.input = 0.5, .output = 3, .unit = "tokens"}}));
    EXPECT_EQ(text[0].knowledgeCutoff, std::nullopt);
    EXPECT_TRUE(unifiedImageModels(window.get()).empty());
}

TEST_F(ModelConfigTest, VoiceAndCodeListsAndTheCalculatorMapWithoutAConfiguration)
{
    EXPECT_TRUE(unifiedVoiceModels(window.get()).empty());
    EXPECT_TRUE(textModelsForCustomComponentCodegen(window.get()).empty());
    EXPECT_EQ(mergedAiModelsConfigJsonForCalculator(window.get()), Json::parse(R"({"models": []})"));
    EXPECT_EQ(aiCalculatorFor(window.get()).config(), AiCalculatorConfig{});
}

TEST_F(ModelConfigTest, VoiceListTakesSpeechRowsElseTheConfiguredVoices)
{
    const std::string voices = R"({"models": [
        {"id": "cfg-text", "name": "T", "description": "", "capabilities": ["text"],
         "pricing": [{"input": 1, "output": 2, "unit": "tokens"}], "active": true, "knowledgeCutoff": "k"},
        {"id": "cfg-voice", "name": "V", "description": "", "capabilities": ["voice", "audio"],
         "pricing": [], "active": true}]})";
    publish(voices, R"({"providers": [], "data": [
        {"id": "tts-1", "provider_slug": "x", "output_modalities": ["speech"]},
        {"id": "tts-2", "provider_slug": "x", "output_modalities": ["audio"]},
        {"id": "text-only", "provider_slug": "x"}]})");
    const std::vector<AIModel> voice = unifiedVoiceModels(window.get());
    EXPECT_EQ(idsOf(voice), (std::vector<std::string>{"tts-1", "tts-2"}));
    EXPECT_EQ(voice[0].capabilities, (List<std::string>{"voice", "audio"}));
    // No speech row: the configured voice models.
    publish(voices, R"({"providers": [], "data": [{"id": "text-only", "provider_slug": "x"}]})");
    EXPECT_EQ(idsOf(unifiedVoiceModels(window.get())), (std::vector<std::string>{"cfg-voice"}));
    // Without a voice model the first active model lends its cut-off.
    publish(R"({"models": [{"id": "cfg-text", "name": "T", "description": "", "capabilities": ["text"],
        "pricing": [], "active": true, "knowledgeCutoff": "k"}]})",
            R"({"providers": [], "data": [{"id": "tts-1", "provider_slug": "x", "output_modalities": ["speech"]}]})");
    ASSERT_EQ(unifiedVoiceModels(window.get()).size(), 1u);
    EXPECT_EQ(unifiedVoiceModels(window.get())[0].knowledgeCutoff, "k");
}

TEST_F(ModelConfigTest, CodeListKeepsActiveTextOnlyModels)
{
    publish(kConfigured, R"({"providers": [], "data": [
        {"id": "plain", "provider_slug": "x"},
        {"id": "both", "provider_slug": "x", "output_modalities": ["text", "image"]},
        {"id": "talks", "provider_slug": "x", "output_modalities": ["text", "speech"]},
        {"id": "shared", "provider_slug": "x"},
        {"id": "code", "provider_slug": "x", "output_modalities": ["text"]}]})");
    // "shared" keeps its configured inactive flag.
    EXPECT_EQ(idsOf(textModelsForCustomComponentCodegen(window.get())), (std::vector<std::string>{"plain", "code"}));
}

TEST_F(ModelConfigTest, CalculatorMapAppendsRowsShapedLikeTheirKindsModel)
{
    const std::string configured = R"({"exchangeRate": 250, "models": [
        {"id": "T", "name": "Text", "description": "td", "capabilities": ["text"],
         "pricing": [{"input": 1, "output": 2, "unit": "tokens"}], "localCost": 3, "active": true},
        {"id": "I", "name": "Image", "description": "", "capabilities": ["image"],
         "pricing": [{"input": 0, "output": 0.05, "unit": "image"}], "localCost": 7, "active": true}]})";
    publish(configured, R"({"providers": [], "data": [
        {"id": "T", "provider_slug": "x", "name": "Row T"},
        {"id": "R", "provider_slug": "x", "name": "Row R"},
        {"id": "P", "provider_slug": "x", "output_modalities": ["image"],
         "pricing": {"image_output": "0.02", "image_output_per_size_usd": {"2K": 0.04, "4K": 0}}},
        {"id": "R", "provider_slug": "x", "name": "Second R"}]})");
    const Json merged = mergedAiModelsConfigJsonForCalculator(window.get());
    const Json models = merged["models"];
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(merged["exchangeRate"], Json(250.0));
    // Configured entries unchanged and first; the row sharing T's id adds nothing.
    const Json t = models.at(0);
    EXPECT_EQ(t["name"], Json("Text"));
    EXPECT_EQ(t["localCost"], Json(3.0));
    // R: T's JSON with R's id and name, active, T's prices (the row has none).
    const Json r = models.at(2);
    EXPECT_EQ(r, t.with("id", Json("R")).with("name", Json("Row R")).with("capabilities", Json::parse(R"(["text"])")));
    // P: the image model's JSON with the row's price, its image prices, no localCost.
    const Json p = models.at(3);
    EXPECT_EQ(p["id"], Json("P"));
    EXPECT_EQ(p["pricing"], Json::parse(R"([{"input": 0.0, "output": 0.02, "unit": "image"}])"));
    EXPECT_EQ(p["imageOutputUsd"], Json(0.02));
    EXPECT_EQ(p["imageOutputPerSizeUsd"], Json::parse(R"({"2K": 0.04})"));
    EXPECT_FALSE(p.contains("localCost"));
    EXPECT_EQ(p["active"], Json(true));
    // The calculator reads the merged map.
    EXPECT_EQ(aiCalculatorFor(window.get()).config().models.size(), 4u);
    EXPECT_EQ(aiCalculatorFor(window.get()).config().exchangeRate, 250);

    // No configured model at all: rows stand alone with the default price.
    publish(std::string(), R"({"providers": [], "data": [{"id": "solo", "provider_slug": "x", "name": "Solo"}]})");
    EXPECT_EQ(mergedAiModelsConfigJsonForCalculator(window.get())["models"],
              Json::parse(R"([{"id": "solo", "name": "Solo", "description": "", "capabilities": ["text"],
                  "pricing": [{"input": 0.5, "output": 3.0, "unit": "tokens"}], "active": true}])"));
}

TEST_F(ModelConfigTest, ImagePriceCountsTheSizeOnlyForTieredModels)
{
    const AiCalculator calculator;
    const auto price = [&](const QString& size, const QString& resolution, const QString& model) {
        return estimateImageGenerationUserCostDzd(window.get(), calculator, 2, size, resolution, model, 1);
    };
    const QString tiered = QStringLiteral("gemini-3-pro-image-preview");
    const QString high = QStringLiteral("MEDIA_RESOLUTION_HIGH");
    // Without a catalogue the id decides: 4K costs more than 1K.
    EXPECT_GT(price(QStringLiteral("4K"), high, tiered), price(QStringLiteral("1K"), high, tiered));
    EXPECT_DOUBLE_EQ(price(QStringLiteral("4K"), high, tiered),
                     calculator.estimateImageGeneration(2, "4K", "MEDIA_RESOLUTION_HIGH", tiered.toStdString(), 1, "high")
                         .userCostDzd);
    // A catalogue row without output tiers drops the size.
    publish(std::string(), R"({"providers": [], "data": [{"id": "gemini-3-pro-image-preview", "provider_slug": "g",
                             "output_modalities": ["image"]}]})");
    EXPECT_DOUBLE_EQ(price(QStringLiteral("4K"), high, tiered), price(QStringLiteral("1K"), high, tiered));
    EXPECT_DOUBLE_EQ(price(QStringLiteral("4K"), high, tiered),
                     calculator.estimateImageGeneration(2, std::nullopt, "MEDIA_RESOLUTION_HIGH", tiered.toStdString(), 1,
                                                        "high")
                         .userCostDzd);
    // The attachments are read at the resolution of the media resolution.
    const struct {
        const char* resolution;
        const char* attachments;
    } cases[] = {{"MEDIA_RESOLUTION_LOW", "low"},
                 {"MEDIA_RESOLUTION_MEDIUM", "medium"},
                 {"MEDIA_RESOLUTION_HIGH", "high"},
                 {"other", "medium"}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            price(QStringLiteral("2K"), QString::fromLatin1(c.resolution), tiered),
            calculator.estimateImageGeneration(2, std::nullopt, c.resolution, tiered.toStdString(), 1, c.attachments)
                .userCostDzd)
            << c.resolution;
    EXPECT_NE(calculator.estimateImageGeneration(2, std::nullopt, "x", "m", 1, "low").userCostDzd,
              calculator.estimateImageGeneration(2, std::nullopt, "x", "m", 1, "high").userCostDzd);
}

const std::string kCatalogue = R"({"providers": [{"slug": "google", "kind": "google", "baseUrl": "https://g.example"},
        {"slug": "o", "kind": "openai", "baseUrl": "https://o.example"}], "data": [
    {"id": "gemini-3.1-flash-image-preview", "provider_slug": "google", "output_modalities": ["image"]},
    {"id": "imagen-4", "provider_slug": "google", "output_modalities": ["image"]},
    {"id": "flux-pro", "provider_slug": "bfl", "output_modalities": ["image"],
     "capabilities": {"image_generation": {"output_size_tiers": ["1K"]}}},
    {"id": "gpt-image-1", "provider_slug": "o", "output_modalities": ["image"],
     "capabilities": {"image_generation": {"allowed_aspect_ratios": ["16:9", "1:1"], "output_size_tiers": ["1K", "4K"],
       "input_resolution_tiers": ["MEDIA_RESOLUTION_LOW", "MEDIA_RESOLUTION_HIGH"],
       "pricing_addons_dzd": {"transparent_background": 20}}}},
    {"id": "tiers-2k", "provider_slug": "o", "output_modalities": ["image"],
     "capabilities": {"image_generation": {"output_size_tiers": ["2K", "4K"], "input_resolution_tiers": ["X",
       "MEDIA_RESOLUTION_MEDIUM"], "params": {"background": ["opaque"]}}}},
    {"id": "broken", "provider_slug": "o", "output_modalities": ["image"],
     "capabilities": {"image_generation": {"pricing_addons_dzd": {"transparent_background": "a lot"}}}}
]})";

TEST_F(ModelConfigTest, ProfilesFollowTheProviderAndTheRow)
{
    publish(std::string(), kCatalogue);
    const std::set<QString> studio{QStringLiteral("32:9"), QStringLiteral("8:1")};
    const std::set<QString> landing{QStringLiteral("32:9"), QStringLiteral("8:1"), QStringLiteral("1:8")};
    const struct {
        std::optional<QString> id;
        bool tiers;
        bool gemini;
        bool grounding;
    } cases[] = {
        {std::nullopt, true, false, false},
        {QStringLiteral("   "), true, false, false},
        {QStringLiteral("gemini-3.1-flash-image-preview"), false, true, true},  // a row without tiers
        {QStringLiteral("imagen-4"), false, true, false},                      // google row, no grounding id
        {QStringLiteral(" Models/IMAGEN-4 "), false, true, false},            // canonical match; no exact row
        {QStringLiteral("google/gemini-3-pro-image-preview"), true, true, true},  // family by name, tiered id
        {QStringLiteral("flux-pro"), true, false, false},
        {QStringLiteral("gpt-image-1"), true, false, false},
        {QStringLiteral("flux-dev"), false, false, false},
    };
    for (const auto& c : cases) {
        const ImageModelGenerationProfile profile = imageModelGenerationProfileFor(c.id, window.get());
        const QString name = c.id.value_or(QStringLiteral("<none>"));
        EXPECT_EQ(profile.supportsOutputSizeTiers, c.tiers) << name.toStdString();
        EXPECT_EQ(profile.showGeminiDedicatedUi, c.gemini) << name.toStdString();
        EXPECT_EQ(profile.showGoogleGroundingUi, c.grounding) << name.toStdString();
        const bool hides = c.id && !c.id->trimmed().isEmpty() && !c.gemini;
        EXPECT_EQ(profile.studioHiddenAspectRatios, hides ? studio : std::set<QString>{}) << name.toStdString();
        EXPECT_EQ(profile.landingPageHiddenAspectRatios, hides ? landing : std::set<QString>{}) << name.toStdString();
    }
    EXPECT_EQ(catalogProviderKindForModelId(window.get(), QStringLiteral(" Models/IMAGEN-4 ")),
              AiCatalogProviderKind::google);
    EXPECT_EQ(catalogProviderKindForModelId(window.get(), QStringLiteral("gpt-image-1")), AiCatalogProviderKind::openai);
    EXPECT_EQ(catalogProviderKindForModelId(window.get(), QStringLiteral("flux-pro")), AiCatalogProviderKind::unknown);
    EXPECT_TRUE(catalogRowIsImageModel(window.get(), QStringLiteral("models/Flux-Pro")));
    EXPECT_FALSE(catalogRowIsImageModel(window.get(), QStringLiteral("flux-dev")));
}

TEST_F(ModelConfigTest, ControllerClampsToTheModel)
{
    publish(std::string(), kCatalogue);
    const struct {
        const char* model;
        const char* ratio;
        const char* size;
        const char* resolution;
        const char* wantRatio;
        const char* wantSize;
        const char* wantResolution;
        bool grounding;
        bool imageSearch;
    } cases[] = {
        // No row: the generic ratios, whatever the id says; no grounding.
        {"gemini-3-pro-image-preview", "9:32", "4K", "MEDIA_RESOLUTION_HIGH", "1:1", "4K", "MEDIA_RESOLUTION_HIGH",
         false, false},
        // A google row of the flash image family keeps the tall ratios and the grounding.
        {"gemini-3.1-flash-image-preview", "9:32", "1K", "MEDIA_RESOLUTION_LOW", "9:32", "1K", "MEDIA_RESOLUTION_LOW",
         true, true},
        {"gemini-3.1-flash-image-preview", "8:1", "2K", "MEDIA_RESOLUTION_LOW", "8:1", "2K", "MEDIA_RESOLUTION_LOW",
         true, true},
        // The row's own lists: the first allowed value when 2K or MEDIUM are not allowed.
        {"gpt-image-1", "9:16", "2K", "MEDIA_RESOLUTION_MEDIUM", "16:9", "1K", "MEDIA_RESOLUTION_LOW", false, false},
        {"tiers-2k", "1:1", "1K", "MEDIA_RESOLUTION_HIGH", "1:1", "2K", "MEDIA_RESOLUTION_MEDIUM", false, false},
    };
    for (const auto& c : cases) {
        ImageModelConfigController controller(window.get(), QString::fromLatin1(c.model), QString::fromLatin1(c.ratio),
                                              QString::fromLatin1(c.size), QString::fromLatin1(c.resolution), true,
                                              true);
        EXPECT_EQ(controller.aspectRatioLabel(), c.wantRatio) << c.model << " " << c.ratio;
        EXPECT_EQ(controller.imageSize(), c.wantSize) << c.model;
        EXPECT_EQ(controller.resolution(), c.wantResolution) << c.model;
        EXPECT_EQ(controller.googleSearch(), c.grounding) << c.model;
        EXPECT_EQ(controller.imageSearch(), c.imageSearch) << c.model;
    }

    // Background options: generic ones keep "transparent"; the google row's first option replaces it.
    ImageModelConfigController controller(window.get(), QStringLiteral("flux-dev"), QStringLiteral("1:1"),
                                          QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_MEDIUM"));
    EXPECT_EQ(controller.background(), std::nullopt);
    controller.setBackground(QStringLiteral("transparent"));
    controller.attachContext(window.get());
    EXPECT_EQ(controller.background(), QStringLiteral("transparent"));
    controller.setModelId(QStringLiteral("gemini-3.1-flash-image-preview"));
    EXPECT_EQ(controller.background(), QStringLiteral("auto"));
    controller.setModelId(QStringLiteral("tiers-2k"));
    EXPECT_EQ(controller.background(), QStringLiteral("opaque"));
}

TEST_F(ModelConfigTest, ControllerNotifiesAndBuildsTheExtras)
{
    publish(std::string(), kCatalogue);
    ImageModelConfigController controller(window.get(), QStringLiteral(" gpt-image-1 "), QStringLiteral("1:1"),
                                          QStringLiteral("4K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
    EXPECT_EQ(controller.modelId(), QStringLiteral("gpt-image-1"));
    QSignalSpy changes(&controller, &ImageModelConfigController::changed);
    controller.setModelId(QStringLiteral("  gpt-image-1\t"));
    EXPECT_EQ(changes.count(), 0);

    // A setter stores without clamping; the next re-attach clamps.
    controller.setAspectRatioLabel(QStringLiteral("9:32"));
    EXPECT_EQ(controller.aspectRatioLabel(), QStringLiteral("9:32"));
    controller.attachContext(window.get());
    EXPECT_EQ(controller.aspectRatioLabel(), QStringLiteral("16:9"));
    EXPECT_EQ(changes.count(), 2);

    // Switches the model cannot honour stay out of the extras.
    controller.setGoogleSearch(true);
    controller.setImageSearch(true);
    EXPECT_EQ(controller.buildGenerateExtras(),
              Json::parse(R"({"aspectRatio": "16:9", "imageSize": "4K", "resolution": "MEDIA_RESOLUTION_HIGH"})"));
    EXPECT_DOUBLE_EQ(controller.addonEstimateDzd(), 0);
    controller.setBackground(QStringLiteral("Transparent"));
    EXPECT_DOUBLE_EQ(controller.addonEstimateDzd(), 20);
    EXPECT_EQ(controller.buildGenerateExtras()["background"], Json("Transparent"));
    controller.setBackground(QString());
    EXPECT_FALSE(controller.buildGenerateExtras().contains("background"));

    controller.setModelId(QStringLiteral("gemini-3.1-flash-image-preview"));
    controller.setGoogleSearch(true);
    controller.setImageSearch(true);
    const Json extras = controller.buildGenerateExtras();
    EXPECT_EQ(extras["googleSearch"], Json(true));
    EXPECT_EQ(extras["imageSearch"], Json(true));

    // A row whose add-on is not a number still gives the provider's settings.
    controller.setModelId(QStringLiteral("broken"));
    EXPECT_FALSE(controller.caps().aspectRatios.empty());
    EXPECT_DOUBLE_EQ(controller.addonEstimateDzd(), 0);
}

}  // namespace
}  // namespace selvo::ui
