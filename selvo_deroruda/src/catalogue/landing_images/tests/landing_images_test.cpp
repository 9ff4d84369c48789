#include "selvo/core/endpoints.h"
#include "selvo/core/errors.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_model_lookup.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_panel_plan.h"
#include "selvo_deroruda/src/catalogue/landing_images/tests/landing_catalogue_fixture.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>

namespace selvo::ui {
namespace {

using testing::KitFixture;

QString storageBase() { return QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())); }

QStringList labels(const std::vector<ImageAspectRatio>& ratios)
{
    QStringList out;
    for (ImageAspectRatio ratio : ratios)
        out << aspectRatioLabel(ratio);
    return out;
}

// --- built-in templates ---

TEST(LandingImageTemplatesTest, SixteenRecordsInTheirOrderWithEveryTextFilled)
{
    const std::vector<QString> names = {
        "تلقائي",
        "E-commerce Style",
        "Ramadan Light (Spirituality & Day)",
        "التجارة الإلكترونية المبهجمة",
        "الذّهب والموضة",
        "التكنولوجيا المرئية",
        "كتاب العجيب",
        "طبيعي وعضوي",
        "الغابة الحية (النباتات والمواد العضوية)",
        "مملكة الغيوم (الأطفال والألعاب)",
        "كتاب الإطلاق (التعليم)",
        "الدوران اللانهائي (الأدوات الكهربائية)",
        "Ramadan Dark (Suhoor & Luxury)",
        "Eid Light (Joy & Celebration)",
        "Eid Dark (Glamour & Fireworks)",
        "Smart Ecommerce"};
    const auto& templates = landingPageImageTemplates();
    ASSERT_EQ(templates.size(), 16u);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const LandingPageImageTemplate& item = templates[i];
        EXPECT_EQ(item.name, names[i]) << i;
        EXPECT_FALSE(item.description.isEmpty()) << i;
        EXPECT_FALSE(item.requirements.isEmpty()) << i;
        EXPECT_GE(item.prompt.size(), 1500) << i;
        EXPECT_LE(item.prompt.size(), 6000) << i;
        EXPECT_FALSE(item.prompt.endsWith(QLatin1Char('\n'))) << i;
        EXPECT_TRUE(item.previewImageUrl.startsWith(storageBase() + QStringLiteral("u/"))) << i;
    }
    EXPECT_EQ(templates[0].previewImageUrl, storageBase() + QStringLiteral("u/cededgp9i6u5/ai/n5jwqengij97.jpg"));
    EXPECT_EQ(templates[15].previewImageUrl,
              storageBase() + QStringLiteral("u/cededgp9i6u5/ai/landing-pages/sqwi4taxp3og.png"));
    EXPECT_EQ(templates[2].requirements,
              QStringLiteral("Product Name, Headline (Arabic), Spiritual Benefit, Material/Scent, Price, CTA"));
    EXPECT_TRUE(templates[0].prompt.startsWith(QStringLiteral("**Role:** Expert Landing Page Creative Director.\n")));
    EXPECT_TRUE(templates[15].prompt.contains(QStringLiteral("pick ONE at random")));
}

TEST(LandingImageTemplatesTest, APromptKeepsItsLinesArabicAndEmojiExactly)
{
    const QString expected = QStringLiteral(R"PROMPT(**Role:** Expert C-Commerce Visual Designer (Taobao Style).
**Task:** Generate ONE ultra-tall vertical image (Aspect Ratio 1:8).

---
### 🚨 USER INPUTS (FILL THESE):
- **Headline (Arabic):** [INSERT HEADLINE HERE]
- **Main Feature:** [INSERT FEATURE HERE]
- **Price:** [INSERT PRICE HERE]
- **CTA Button:** [INSERT BUTTON TEXT HERE]
- **Product:** [INSERT PRODUCT NAME HERE]

---
### 🎨 VISUAL ENGINE (CRITICAL):
- **Aesthetic:** "High-Fidelity 3D Pop." Use C4D (Cinema 4D) rendering. Soft, clay-like textures mixed with realistic product photos.
- **Palette:** High Energy Orange & Blue.
- **The "Interlocking Flow":** No straight lines. Use floating bubbles and 3D confetti to connect sections vertically.

---
### 📜 THE 6-ZONE JOURNEY:
1.  **Zone 1 (The Festival):** The **[Product]** sits on a bouncy 3D podium. Fireworks effect. Massive inflated bubble text: "**[Headline]**".
2.  **Zone 2 (Visual Demo - 30% Space):** A "Magnifying Glass" effect floats over the product. We see the internal battery/tech glowing.
3.  **Zone 3 (Benefit Cards):** Three floating "Glassmorphism" cards stacked vertically. Inside are 3D icons visualizing **[Main Feature]**.
4.  **Zone 4 (Social Proof):** A dense cloud of 3D "Love Hearts" and "Like Thumbs" swirling downwards.
5.  **Zone 5 (The Coupon):** A jagged, ripped paper ticket graphic. Inside: "**[Price]**". Next to it, a massive pill-shaped button: "**[CTA Button]**".
6.  **Zone 6 (Trust Footer):** A solid brand-color panel. White Icons + Text:
    - "توصيل 58 ولاية" (Truck Icon)
    - "الدفع عند الاستلام" (Money Icon)
    - "ضمان الجودة" (Shield Icon)

**Output:** 512x2048, 3D Render, Octane, Highly Saturated.)PROMPT");
    EXPECT_EQ(landingPageImageTemplates().at(3).prompt, expected);
}

TEST(LandingImageTemplatesTest, SentAsTheFiveKeysInOrder)
{
    const LandingPageImageTemplate& item = landingPageImageTemplates().at(2);
    const Json sent = item.toJson();
    std::vector<std::string> keys;
    for (auto it = sent->begin(); it != sent->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "description", "requirements", "prompt", "previewImageUrl"}));
    // Written and read back, the texts are unchanged (line feeds, Arabic, emoji).
    const Json back = Json::parse(sent.dump());
    EXPECT_EQ(QString::fromStdString(back["prompt"]->get<std::string>()), item.prompt);
    EXPECT_EQ(QString::fromStdString(back["name"]->get<std::string>()), item.name);
    EXPECT_EQ(QString::fromStdString(back["previewImageUrl"]->get<std::string>()), item.previewImageUrl);
}

TEST(LandingImageTemplatesTest, LookupByNameIsExact)
{
    const LandingPageImageTemplate* found = landingPageImageTemplateNamed(QStringLiteral("E-commerce Style"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &landingPageImageTemplates().at(1));
    EXPECT_EQ(landingPageImageTemplateNamed(QStringLiteral("e-commerce style")), nullptr);
    EXPECT_EQ(landingPageImageTemplateNamed(QStringLiteral("E-commerce Style ")), nullptr);
    EXPECT_EQ(landingPageImageTemplateNamed(QStringLiteral("custom")), nullptr);
}

TEST(LandingImageTemplatesTest, ADataFileWithAMissingTextIsRefused)
{
    const QString base = QStringLiteral("https://files.example/");
    const auto read = readLandingPageImageTemplates(
        R"([{"name": "A", "description": "d", "requirements": "r", "prompt": "p", "previewImagePath": "u/a.png"}])",
        base);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].previewImageUrl, QStringLiteral("https://files.example/u/a.png"));
    EXPECT_THROW((void)readLandingPageImageTemplates(
                     R"([{"name": "A", "description": "d", "requirements": "r", "previewImagePath": "u/a"}])", base),
                 JsonReadError);
    EXPECT_THROW((void)readLandingPageImageTemplates(
                     R"([{"name": "", "description": "d", "requirements": "r", "prompt": "p", "previewImagePath": "u"}])",
                     base),
                 JsonReadError);
    EXPECT_THROW((void)readLandingPageImageTemplates(R"({"name": "A"})", base), JsonReadError);
}

// --- ratios of a model ---

class LandingRatiosTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        testing::publishModelsCatalogue(*scope);
    }
};

TEST_F(LandingRatiosTest, OfferedRatiosFollowTheCatalogue)
{
    const QStringList all = {"9:32", "1:8", "1:6", "1:5", "1:4", "9:16", "1:1", "3:4", "4:3", "16:9", "32:9"};
    const QStringList generic = {"9:16", "1:1", "3:4", "4:3", "16:9"};
    struct Case {
        std::optional<QString> model;
        QStringList offered;
    } cases[] = {
        {std::nullopt, all},
        {QStringLiteral("   "), all},
        {QStringLiteral("google/gemini-2.5-flash-image"), {"9:32", "1:8", "1:4", "9:16", "1:1", "3:4", "4:3", "16:9"}},
        {QStringLiteral(" google/gemini-2.5-flash-image "), {"9:32", "1:8", "1:4", "9:16", "1:1", "3:4", "4:3", "16:9"}},
        {QStringLiteral("acme/pixel"), generic},
        // Not in the catalogue: the Gemini list needs a google row.
        {QStringLiteral("gemini-3-pro-image"), generic},
        // The row's own list, in candidate order.
        {QStringLiteral("acme/wide"), {"1:1", "16:9"}},
        {QStringLiteral("acme/tall"), {"9:32", "1:8", "1:6", "1:5", "1:4", "9:16", "3:4"}},
        // No landing ratio in the row's list: the profile decides (nothing hidden for Gemini-style).
        {QStringLiteral("google/gemini-odd-image"), all},
        // An unreadable row falls back to the built-in capabilities instead of failing.
        {QStringLiteral("acme/bad-price"), generic},
    };
    for (const Case& c : cases) {
        const auto offered = imageLandingPageAspectRatiosForModel(c.model, window.get());
        EXPECT_EQ(labels(offered), c.offered) << c.model.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(LandingRatiosTest, ClampKeepsAnOfferedRatioAndElseTakesTheFirst)
{
    const QObject* context = window.get();
    EXPECT_EQ(clampLandingPageAspectRatio(ImageAspectRatio::portrait9x32, QStringLiteral("gemini-3-pro-image"), context),
              ImageAspectRatio::story);
    EXPECT_EQ(clampLandingPageAspectRatio(ImageAspectRatio::landingPage, QStringLiteral("acme/pixel"), context),
              ImageAspectRatio::story);
    EXPECT_EQ(clampLandingPageAspectRatio(ImageAspectRatio::landingPage, QStringLiteral("google/gemini-2.5-flash-image"),
                                          context),
              ImageAspectRatio::landingPage);
    EXPECT_EQ(clampLandingPageAspectRatio(ImageAspectRatio::portrait4x5, std::nullopt, context),
              ImageAspectRatio::portrait9x32);
    EXPECT_EQ(clampLandingPageAspectRatio(ImageAspectRatio::landscape16x9, QStringLiteral("acme/wide"), context),
              ImageAspectRatio::landscape16x9);
}

TEST_F(LandingRatiosTest, WithoutAConfigurationTheBuiltInListsApply)
{
    QWidget outside;  // no scope, so no catalogue
    EXPECT_EQ(labels(imageLandingPageAspectRatiosForModel(QStringLiteral("google/gemini-2.5-flash-image"), &outside)),
              (QStringList{"9:16", "1:1", "3:4", "4:3", "16:9"}));
}

TEST_F(LandingRatiosTest, LookupTellsTheGoogleRowsApart)
{
    const auto gemini = landing_images::lookUpLandingModel(QStringLiteral("google/gemini-2.5-flash-image"), window.get());
    ASSERT_TRUE(gemini.row && gemini.caps);
    EXPECT_TRUE(gemini.googleProvider);
    EXPECT_EQ(gemini.caps->aspectRatios, (std::vector<std::string>{"1:1", "16:9", "9:16", "4:3", "3:4", "4:5", "9:32",
                                                                   "1:8", "8:1", "1:4", "4:1"}));
    const auto pixel = landing_images::lookUpLandingModel(QStringLiteral("acme/pixel"), window.get());
    EXPECT_TRUE(pixel.row);
    EXPECT_FALSE(pixel.googleProvider);
    const auto unknown = landing_images::lookUpLandingModel(QStringLiteral("nowhere"), window.get());
    EXPECT_FALSE(unknown.row);
    EXPECT_TRUE(unknown.caps);
    EXPECT_FALSE(landing_images::lookUpLandingModel(QStringLiteral("  "), window.get()).caps);
}

// --- the drop-down and the panel ---

TEST_F(LandingRatiosTest, DropdownReportsAnUnofferedValueOnceAsTheFirstRatio)
{
    std::vector<ImageAspectRatio> reported;
    const auto onChanged = [&](ImageAspectRatio ratio) { reported.push_back(ratio); };
    auto* dropdown = new ImageLandingPageAspectRatioDropdown(
        {.value = ImageAspectRatio::landingPage, .onChanged = onChanged, .label = QStringLiteral("Aspect ratio"),
         .imageModelId = QStringLiteral("google/gemini-2.5-flash-image")},
        window.get());
    settle();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(dropdown->box()->currentData().toString(), QStringLiteral("1:8"));
    EXPECT_EQ(dropdown->box()->count(), 8);

    // The model changes to one without 1:8: corrected once, shown as 9:16.
    dropdown->setOptions({.value = ImageAspectRatio::landingPage, .onChanged = onChanged, .label = {},
                          .imageModelId = QStringLiteral("acme/pixel")});
    EXPECT_EQ(dropdown->box()->currentData().toString(), QStringLiteral("9:16"));
    settle();
    EXPECT_EQ(reported, std::vector{ImageAspectRatio::story});
    settle();
    EXPECT_EQ(reported.size(), 1u);

    // A choice reports the ratio of the item.
    dropdown->box()->setCurrentIndex(dropdown->box()->findData(QStringLiteral("4:3")));
    emit dropdown->box()->activated(dropdown->box()->currentIndex());
    EXPECT_EQ(reported.back(), ImageAspectRatio::landscape4x3);
}

class LandingOptionsPanelTest : public LandingRatiosTest {
public:
    static std::vector<AIModel> models(std::initializer_list<const char*> ids)
    {
        std::vector<AIModel> out;
        for (const char* id : ids)
            out.push_back(AIModel{.id = id, .name = std::string("Model ") + id});
        return out;
    }
};

TEST_F(LandingOptionsPanelTest, PlanFollowsTheChosenImageModel)
{
    const auto images = models({"acme/pixel", "google/gemini-2.5-flash-image", "acme/two-sizes"});
    const auto texts = models({"t1", "t2"});
    const auto plan = [&](std::optional<QString> image, std::optional<QString> text = std::nullopt) {
        return landing_images::LandingPanelPlan::from(window.get(), images, texts, image, text);
    };

    // A Gemini row: its own capabilities as chips (values no drop-down offers
    // included) and the note, because 9:32 is outside the Gemini API set.
    const auto gemini = plan(QStringLiteral("google/gemini-2.5-flash-image"), QStringLiteral("t2"));
    EXPECT_TRUE(gemini.hasModels());
    EXPECT_EQ(gemini.textModelId, QStringLiteral("t2"));
    EXPECT_TRUE(gemini.geminiClampLikely());
    EXPECT_TRUE(gemini.showsGeminiNote());
    EXPECT_EQ(gemini.supportedAspects(window.get()),
              (QStringList{"1:1", "16:9", "9:16", "4:3", "3:4", "4:5", "9:32", "1:8", "8:1", "1:4", "4:1"}));

    // An ordinary model: its generic list, no note, every size.
    const auto pixel = plan(QStringLiteral("acme/pixel"));
    EXPECT_FALSE(pixel.geminiClampLikely());
    EXPECT_EQ(pixel.supportedAspects(window.get()), (QStringList{"1:1", "16:9", "9:16", "4:3", "3:4", "4:5"}));
    EXPECT_EQ(pixel.imageSizes(), (QStringList{"1K", "2K", "4K"}));

    // A held id the list does not have shows the first model, unchanged for the caller.
    const auto unknown = plan(QStringLiteral("gone/model"), QStringLiteral("gone-text"));
    EXPECT_EQ(unknown.imageModelId, QStringLiteral("acme/pixel"));
    EXPECT_EQ(unknown.textModelId, QStringLiteral("t1"));

    // Output tiers listed by the row, in the fixed order.
    EXPECT_EQ(plan(QStringLiteral("acme/two-sizes")).imageSizes(), (QStringList{"1K", "4K"}));

    // Without models nothing is resolved: no chips, every size, the resolution field.
    const auto none = landing_images::LandingPanelPlan::from(window.get(), {}, texts, QStringLiteral("acme/pixel"),
                                                             std::nullopt);
    EXPECT_FALSE(none.hasModels());
    EXPECT_FALSE(none.imageModelId);
    EXPECT_TRUE(none.supportedAspects(window.get()).isEmpty());
    EXPECT_EQ(none.imageSizes(), (QStringList{"1K", "2K", "4K"}));
    EXPECT_TRUE(none.showsResolution());
}

TEST_F(LandingOptionsPanelTest, WithoutModelsTheLayoutAndExportSectionsStillWork)
{
    if (!unifiedImageModels(window.get()).empty())
        GTEST_SKIP() << "the catalogue offers models here";
    ImageLandingPageGenerationOptionsPanel::Options options;
    std::vector<ImageAspectRatio> ratios;
    std::vector<ImageOutputSize> sizes;
    std::vector<ImageResolution> resolutions;
    options.aspectRatio = ImageAspectRatio::landingPage1x4;
    options.onAspectRatioChanged = [&](ImageAspectRatio r) { ratios.push_back(r); };
    options.onOutputSizeChanged = [&](ImageOutputSize s) { sizes.push_back(s); };
    options.onResolutionChanged = [&](ImageResolution r) { resolutions.push_back(r); };
    auto* panel = new ImageLandingPageGenerationOptionsPanel(options, window.get());
    panel->resize(window->size());
    panel->show();
    settle();

    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("optionsTitle"))->text(), QStringLiteral("Generation settings"));
    auto* noModels = panel->findChild<QLabel*>(QStringLiteral("noModelsMessage"));
    ASSERT_NE(noModels, nullptr);
    EXPECT_EQ(noModels->text(), QStringLiteral("No AI models are available for this workflow. Update platform AI "
                                               "models in admin settings."));
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("imageModelBox")), nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("supportedAspects")), nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("geminiNote")), nullptr);
    auto* ratio = panel->findChild<QComboBox*>(QStringLiteral("aspectRatioBox"));
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->count(), 11);
    EXPECT_EQ(ratio->currentData().toString(), QStringLiteral("1:4"));
    EXPECT_EQ(ratio->currentText(), QStringLiteral("Landing Page (1:4)"));
    EXPECT_TRUE(ratios.empty());  // 1:4 is offered: nothing to correct

    auto* size = panel->findChild<QComboBox*>(QStringLiteral("imageSizeBox"));
    auto* resolution = panel->findChild<QComboBox*>(QStringLiteral("resolutionBox"));
    ASSERT_TRUE(size && resolution);
    EXPECT_EQ(size->currentText(), QStringLiteral("2K (Medium)"));
    EXPECT_EQ(resolution->currentText(), QStringLiteral("High"));
    size->setCurrentIndex(2);
    emit size->activated(2);
    resolution->setCurrentIndex(0);
    emit resolution->activated(0);
    ratio->setCurrentIndex(ratio->findData(QStringLiteral("9:16")));
    emit ratio->activated(ratio->currentIndex());
    EXPECT_EQ(sizes, std::vector{ImageOutputSize::k4});
    EXPECT_EQ(resolutions, std::vector{ImageResolution::low});
    EXPECT_EQ(ratios, std::vector{ImageAspectRatio::story});
    EXPECT_EQ(panel->options().aspectRatio, ImageAspectRatio::story);
    EXPECT_EQ(panel->options().outputSize, ImageOutputSize::k4);

    // Built again (new language), it shows what was chosen.
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    ratio = panel->findChild<QComboBox*>(QStringLiteral("aspectRatioBox"));
    EXPECT_EQ(ratio->currentData().toString(), QStringLiteral("9:16"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("optionsTitle"))->text(), QStringLiteral("Paramètres de génération"));
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("imageSizeBox"))->currentData().toString(), QStringLiteral("4K"));
}

TEST_F(LandingOptionsPanelTest, ExtraParametersFollowTheController)
{
    ImageModelConfigController controller(window.get(), QStringLiteral("acme/pixel"), QStringLiteral("9:16"),
                                           QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
    ImageLandingPageGenerationOptionsPanel::Options options;
    options.imageConfig = &controller;
    auto* panel = new ImageLandingPageGenerationOptionsPanel(options, window.get());
    settle();
    auto* background = panel->findChild<QComboBox*>(QStringLiteral("backgroundBox"));
    ASSERT_NE(background, nullptr);
    const std::vector<std::string> expected = controller.caps().backgroundOptions;
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(background->count(), int(expected.size()));
    EXPECT_EQ(background->currentText(), QString::fromStdString(expected.front()));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("backgroundLabel"))->text(), QStringLiteral("Background"));
    background->setCurrentIndex(int(expected.size()) - 1);
    emit background->activated(int(expected.size()) - 1);
    EXPECT_EQ(controller.background(), QString::fromStdString(expected.back()));
    EXPECT_EQ(background->currentText(), QString::fromStdString(expected.back()));
}

TEST_F(LandingOptionsPanelTest, GalleryScreenshots)
{
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        open(480, 1100, language);
        testing::publishModelsCatalogue(*scope);
        ImageModelConfigController controller(window.get(), QStringLiteral("acme/pixel"), QStringLiteral("9:16"),
                                               QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
        ImageLandingPageGenerationOptionsPanel::Options options;
        options.imageModelId = QStringLiteral("google/gemini-2.5-flash-image");
        options.imageConfig = &controller;
        auto* panel = new ImageLandingPageGenerationOptionsPanel(options, window.get());
        panel->resize(window->size());
        panel->show();
        settle();
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_generation_options_") + QLatin1String(name));
        delete panel;
    }
}

}  // namespace
}  // namespace selvo::ui
