#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/tests/landing_catalogue_fixture.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/length_buckets.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/length_views.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/tests/fake_wizard_context.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"


namespace selvo::ui::landing_wizard {
namespace {

using ui::testing::KitFixture;
using Fake = landing_wizard::testing::FakeWizardContext;
using R = ImageAspectRatio;

QString bucketKey(LengthBucket bucket)
{
    return lengthBucketLabel(bucket);
}

// --- sizes and tiers ---

TEST(LengthBucketsTest, BucketsOfferedForARatioList)
{
    const std::vector<R> allSeven = {R::portrait3x4, R::story, R::portrait9x32, R::landingPage1x4,
                                     R::landingPage1x5, R::landingPage1x6, R::landingPage};
    struct Case {
        std::vector<R> ratios;
        std::vector<LengthBucket> buckets;
    } cases[] = {
        {allSeven, {LengthBucket::small, LengthBucket::medium, LengthBucket::tall, LengthBucket::extraTall}},
        {{R::landingPage, R::landingPage1x4, R::story, R::portrait9x32},
         {LengthBucket::small, LengthBucket::medium, LengthBucket::tall, LengthBucket::extraTall}},
        {{R::portrait3x4, R::story, R::portrait9x32, R::landingPage1x4},
         {LengthBucket::small, LengthBucket::medium, LengthBucket::tall}},
        {{R::portrait3x4, R::landingPage1x5}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(availableLengthBuckets(c.ratios), c.buckets);
}

TEST(LengthBucketsTest, TallRatiosAreTallerThanWideAndLeastTallFirst)
{
    EXPECT_EQ(tallAspectRatios({R::landingPage, R::square, R::portrait9x32, R::landscape16x9, R::portrait3x4,
                                R::auto_}),
              (std::vector{R::portrait3x4, R::portrait9x32, R::landingPage}));
    // A model without any: 9:32 alone, so one size is always offered.
    EXPECT_EQ(tallAspectRatios({R::square, R::landscape4x3}), std::vector{R::portrait9x32});
    EXPECT_EQ(availableLengthBuckets(tallAspectRatios({R::square})), std::vector{LengthBucket::medium});
}

TEST(LengthBucketsTest, ShapesAreDrawnAgainstTheTallestSize)
{
    const std::vector<LengthBucket> four = {LengthBucket::small, LengthBucket::medium, LengthBucket::tall,
                                            LengthBucket::extraTall};
    const double reference = lengthReferenceRatio(four, R::portrait9x32);
    EXPECT_DOUBLE_EQ(reference, 0.125);
    const double heights[] = {14.2, 28.4, 32, 64};
    for (std::size_t i = 0; i < four.size(); ++i) {
        const QSizeF size = aspectRatioThumbnailSize(lengthBucketRatio(four[i]), reference);
        EXPECT_NEAR(size.height(), heights[i], 0.05) << bucketKey(four[i]).toStdString();
        EXPECT_GE(size.width(), 12);
        EXPECT_LE(size.width(), 36);
    }
    // Without 1:8 the tallest left (Tall) takes the full height.
    const std::vector<LengthBucket> three(four.begin(), four.end() - 1);
    EXPECT_DOUBLE_EQ(aspectRatioThumbnailSize(0.25, lengthReferenceRatio(three, R::portrait9x32)).height(), 64);
    // No bucket: the selected ratio, else 1.
    EXPECT_DOUBLE_EQ(lengthReferenceRatio({}, R::landingPage1x5), 0.2);
    EXPECT_DOUBLE_EQ(lengthReferenceRatio({}, R::auto_), 1.0);
    // Very wide or very thin ratios stay inside the frame.
    EXPECT_EQ(aspectRatioThumbnailSize(0.0001, 0.125), QSizeF(12, 64));
    EXPECT_EQ(aspectRatioThumbnailSize(4.0, 0.125).width(), 36);
}

TEST(LengthBucketsTest, TierFollowsTheSectionsCount)
{
    const std::pair<int, SectionsTier> cases[] = {
        {0, SectionsTier::quick},     {3, SectionsTier::quick},    {4, SectionsTier::standard},
        {6, SectionsTier::standard},  {7, SectionsTier::detailed}, {9, SectionsTier::detailed},
        {10, SectionsTier::inDepth},  {12, SectionsTier::inDepth}, {40, SectionsTier::inDepth},
    };
    for (const auto& [count, tier] : cases)
        EXPECT_EQ(sectionsTierForCount(count), tier) << count;
    for (SectionsTier tier : kSectionsTiers)
        EXPECT_EQ(sectionsTierForCount(sectionsTierRange(tier).count), tier);
}

TEST(LengthBucketsTest, TapPicksTheModelsRatioOfTheBucketOnlyWhenItChanges)
{
    const std::vector<R> tall = {R::story, R::portrait9x32, R::landingPage1x4};
    EXPECT_EQ(ratioForBucketTap(LengthBucket::tall, tall, R::portrait9x32), R::landingPage1x4);
    EXPECT_EQ(ratioForBucketTap(LengthBucket::medium, tall, R::portrait9x32), std::nullopt);
    EXPECT_EQ(ratioForBucketTap(LengthBucket::extraTall, tall, R::portrait9x32), std::nullopt);
}

class LengthTextsTest : public KitFixture {};

TEST_F(LengthTextsTest, TitlesAndRangesInEachLanguage)
{
    const QObject* context = window.get();
    EXPECT_EQ(lengthBucketTitleForRatio(R::story, context), QStringLiteral("Small"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::portrait9x32, context), QStringLiteral("Medium"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::landingPage1x4, context), QStringLiteral("Tall"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::landingPage, context), QStringLiteral("Extra tall"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::portrait3x4, context), QStringLiteral("3:4"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::landingPage1x5, context), QStringLiteral("1:5"));
    const QString ranges[] = {"2–3 sections", "4–6 sections", "7–9 sections", "10–12 sections"};
    for (std::size_t i = 0; i < kSectionsTiers.size(); ++i)
        EXPECT_EQ(sectionsTierMeta(kSectionsTiers[i], context).range, ranges[i]);
    EXPECT_TRUE(lengthBucketMeta(LengthBucket::medium, context).recommended);
    EXPECT_TRUE(sectionsTierMeta(SectionsTier::standard, context).recommended);
    EXPECT_EQ(sectionsTierMeta(SectionsTier::detailed, context).title, QStringLiteral("Detailed"));

    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_EQ(sectionsTierMeta(SectionsTier::quick, context).range, QStringLiteral("2–3 sections"));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    EXPECT_EQ(sectionsTierMeta(SectionsTier::inDepth, context).range, QStringLiteral("10–12 قسم"));
    EXPECT_EQ(lengthBucketTitleForRatio(R::portrait9x32, context), QStringLiteral("متوسط"));
}

TEST_F(LengthTextsTest, ThumbnailRunsItsSelectionOnTheScopeClock)
{
    auto* shape = new AspectRatioPreviewThumbnail(0.25, 0.125, false, window.get());
    shape->resize(36, 64);
    shape->show();
    settle();
    const auto centre = [&] {
        const double dpr = shape->devicePixelRatio();
        return shape->grab().toImage().pixelColor(int(18 * dpr), int(32 * dpr));
    };
    const QColor before = centre();
    shape->setSelected(true);
    advance(90);
    const QColor during = centre();
    advance(200);
    const QColor after = centre();
    EXPECT_NE(during, before);
    EXPECT_NE(during, after);
    EXPECT_EQ(after, RootScope::themeOf(shape).colors.primary);
    // The size runs the same way; its target is known at once.
    shape->setRatio(0.5625, 0.125);
    EXPECT_NEAR(shape->shapeSize().height(), 14.2, 0.05);
}

// --- the step on a frame stand-in ---

class LengthStepTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        open(480, 1100);
        ui::testing::publishModelsCatalogue(*scope);
        fake = std::make_unique<Fake>(window.get());
        fake->widget()->resize(window->size());
        fake->buildStep = [](WizardContext& wizard, QWidget* parent) { return buildLengthStep(wizard, parent); };
        fake->state().imageModelId = QStringLiteral("acme/tall");
    }
    void TearDown() override
    {
        fake.reset();
        KitFixture::TearDown();
    }

    void showStep()
    {
        fake->show(buildLengthStep(*fake, fake->widget()));
        fake->widget()->show();
        settle();
    }
    [[nodiscard]] WizardChoiceCard* card(const QString& name) const
    {
        return fake->widget()->findChild<WizardChoiceCard*>(name);
    }
    [[nodiscard]] QStringList cardsShown(const QString& prefix) const
    {
        QStringList names;
        for (auto* c : fake->widget()->findChildren<WizardChoiceCard*>())
            if (c->objectName().startsWith(prefix))
                names << c->objectName().mid(prefix.size());
        return names;
    }
    [[nodiscard]] QStringList selectedCards() const
    {
        QStringList names;
        for (auto* c : fake->widget()->findChildren<WizardChoiceCard*>())
            if (c->isSelected())
                names << c->objectName();
        return names;
    }

    std::unique_ptr<Fake> fake;
};

TEST_F(LengthStepTest, StartsOnMediumAndNormalWithTheirBadges)
{
    showStep();
    EXPECT_EQ(cardsShown(QStringLiteral("lengthBucket_")), (QStringList{"small", "medium", "tall", "extraTall"}));
    EXPECT_EQ(cardsShown(QStringLiteral("sectionsTier_")), (QStringList{"quick", "standard", "detailed", "inDepth"}));
    EXPECT_EQ(selectedCards(), (QStringList{"lengthBucket_medium", "sectionsTier_standard"}));
    for (const char* name : {"lengthBucket_medium", "sectionsTier_standard"})
        EXPECT_TRUE(card(name)->hasBadge()) << name;
    for (const char* name : {"lengthBucket_small", "lengthBucket_tall", "sectionsTier_detailed"})
        EXPECT_FALSE(card(name)->hasBadge()) << name;
    QList<double> heights;
    for (auto* shape : fake->widget()->findChildren<AspectRatioPreviewThumbnail*>())
        heights << shape->shapeSize().height();
    ASSERT_EQ(heights.size(), 4);
    EXPECT_NEAR(heights[0], 14.2, 0.05);
    EXPECT_NEAR(heights[1], 28.4, 0.05);
    EXPECT_NEAR(heights[2], 32, 0.05);
    EXPECT_NEAR(heights[3], 64, 0.05);
    const auto labels = fake->widget()->findChildren<WizardSectionLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Size"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("How much to write"));
}

TEST_F(LengthStepTest, ASizeTapSetsTheRatioAndTheControllerInOneRebuild)
{
    ImageModelConfigController controller(window.get(), QStringLiteral("acme/tall"), QStringLiteral("9:32"),
                                           QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
    fake->state().imageConfigController = &controller;
    showStep();
    click(card(QStringLiteral("lengthBucket_tall")));
    EXPECT_EQ(fake->state().aspectRatio, R::landingPage1x4);
    EXPECT_EQ(controller.aspectRatioLabel(), QStringLiteral("1:4"));
    EXPECT_EQ(fake->rebuilds, 1);
    EXPECT_EQ(selectedCards(), (QStringList{"lengthBucket_tall", "sectionsTier_standard"}));
    auto shapes = fake->widget()->findChildren<AspectRatioPreviewThumbnail*>();
    EXPECT_TRUE(shapes[2]->isSelected());
    EXPECT_FALSE(shapes[1]->isSelected());

    // The card already selected does nothing.
    click(card(QStringLiteral("lengthBucket_tall")));
    EXPECT_EQ(fake->rebuilds, 1);

    // Without a controller only the state changes.
    fake->state().imageConfigController = nullptr;
    click(card(QStringLiteral("lengthBucket_extraTall")));
    EXPECT_EQ(fake->state().aspectRatio, R::landingPage);
    EXPECT_EQ(controller.aspectRatioLabel(), QStringLiteral("1:4"));
    EXPECT_EQ(fake->rebuilds, 2);
}

TEST_F(LengthStepTest, ATierTapSetsItsCount)
{
    showStep();
    click(card(QStringLiteral("sectionsTier_detailed")));
    EXPECT_EQ(fake->state().sectionsCount, 8);
    EXPECT_EQ(fake->rebuilds, 1);
    EXPECT_EQ(selectedCards(), (QStringList{"lengthBucket_medium", "sectionsTier_detailed"}));
    click(card(QStringLiteral("sectionsTier_quick")));
    EXPECT_EQ(fake->state().sectionsCount, 3);

    // A count this step never sets still selects its tier.
    fake->state().sectionsCount = 12;
    showStep();
    EXPECT_EQ(selectedCards(), (QStringList{"lengthBucket_medium", "sectionsTier_inDepth"}));
}

TEST_F(LengthStepTest, TheModelDecidesTheSizesAndAnOddRatioSelectsNone)
{
    fake->state().imageModelId = QStringLiteral("acme/tall-no-1x8");
    showStep();
    EXPECT_EQ(cardsShown(QStringLiteral("lengthBucket_")), (QStringList{"small", "medium", "tall"}));
    auto shapes = fake->widget()->findChildren<AspectRatioPreviewThumbnail*>();
    ASSERT_EQ(shapes.size(), 3);
    EXPECT_DOUBLE_EQ(shapes[2]->shapeSize().height(), 64);

    // A model with no tall ratio still offers Medium.
    fake->state().imageModelId = QStringLiteral("acme/square-only");
    showStep();
    EXPECT_EQ(cardsShown(QStringLiteral("lengthBucket_")), QStringList{"medium"});

    // 1:5, chosen in the generation settings, matches no size.
    fake->state().imageModelId = QStringLiteral("acme/tall");
    fake->state().aspectRatio = R::landingPage1x5;
    showStep();
    EXPECT_EQ(selectedCards(), QStringList{"sectionsTier_standard"});
    click(card(QStringLiteral("lengthBucket_small")));
    EXPECT_EQ(fake->state().aspectRatio, R::story);
}

TEST_F(LengthStepTest, GalleryScreenshots)
{
    for (const auto& [language, name] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        fake.reset();
        open(480, 1200, language);
        ui::testing::publishModelsCatalogue(*scope);
        fake = std::make_unique<Fake>(window.get());
        fake->widget()->resize(window->size());
        fake->state().imageModelId = QStringLiteral("acme/tall");
        fake->state().sectionsCount = 8;
        showStep();
        advance(200);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("landing_length_step_") + QLatin1String(name));
    }
}

}  // namespace
}  // namespace selvo::ui::landing_wizard
