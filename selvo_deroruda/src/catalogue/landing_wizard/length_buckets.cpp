#include "selvo_deroruda/src/catalogue/landing_wizard/length_buckets.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <algorithm>

namespace selvo::ui::landing_wizard {

namespace {

const auto& stepLengthTexts(const QObject* context)
{
    return storesTexts(context).productLandingPageWizard().stepLength();
}

}  // namespace

QString lengthBucketLabel(LengthBucket bucket)
{
    switch (bucket) {
    case LengthBucket::small: return QStringLiteral("9:16");
    case LengthBucket::medium: return QStringLiteral("9:32");
    case LengthBucket::tall: return QStringLiteral("1:4");
    case LengthBucket::extraTall: return QStringLiteral("1:8");
    }
    return QStringLiteral("9:32");
}

double lengthBucketRatio(LengthBucket bucket)
{
    switch (bucket) {
    case LengthBucket::small: return 0.5625;
    case LengthBucket::medium: return 0.28125;
    case LengthBucket::tall: return 0.25;
    case LengthBucket::extraTall: return 0.125;
    }
    return 0.28125;
}

std::optional<LengthBucket> lengthBucketFromLabel(const QString& label)
{
    for (LengthBucket bucket : kLengthBuckets)
        if (lengthBucketLabel(bucket) == label)
            return bucket;
    return std::nullopt;
}

LengthBucketMeta lengthBucketMeta(LengthBucket bucket, const QObject* context)
{
    const auto& presets = stepLengthTexts(context).presets();
    switch (bucket) {
    case LengthBucket::small: return {presets.small().title(), presets.small().description(), false};
    case LengthBucket::medium: return {presets.medium().title(), presets.medium().description(), true};
    case LengthBucket::tall: return {presets.tall().title(), presets.tall().description(), false};
    case LengthBucket::extraTall: return {presets.extraTall().title(), presets.extraTall().description(), false};
    }
    return {};
}

SectionsTierRange sectionsTierRange(SectionsTier tier)
{
    switch (tier) {
    case SectionsTier::quick: return {2, 3, 3};
    case SectionsTier::standard: return {4, 6, 5};
    case SectionsTier::detailed: return {7, 9, 8};
    case SectionsTier::inDepth: return {10, 12, 11};
    }
    return {4, 6, 5};
}

SectionsTier sectionsTierForCount(int sectionsCount)
{
    if (sectionsCount <= 3)
        return SectionsTier::quick;
    if (sectionsCount <= 6)
        return SectionsTier::standard;
    return sectionsCount <= 9 ? SectionsTier::detailed : SectionsTier::inDepth;
}

SectionsTierMeta sectionsTierMeta(SectionsTier tier, const QObject* context)
{
    const auto& t = stepLengthTexts(context);
    const auto& tiers = t.tiers();
    const SectionsTierRange range = sectionsTierRange(tier);
    const QString rangeText = t.sections2(range.lowest, range.highest);
    switch (tier) {
    case SectionsTier::quick: return {tiers.quick().title(), tiers.quick().description(), rangeText, false};
    case SectionsTier::standard: return {tiers.standard().title(), tiers.standard().description(), rangeText, true};
    case SectionsTier::detailed: return {tiers.detailed().title(), tiers.detailed().description(), rangeText, false};
    case SectionsTier::inDepth: return {tiers.inDepth().title(), tiers.inDepth().description(), rangeText, false};
    }
    return {};
}

std::vector<ImageAspectRatio> tallAspectRatios(const std::vector<ImageAspectRatio>& ratios)
{
    std::vector<ImageAspectRatio> tall;
    for (ImageAspectRatio ratio : ratios)
        if (const auto value = aspectRatioValue(ratio); value && *value < 1)
            tall.push_back(ratio);
    std::stable_sort(tall.begin(), tall.end(), [](ImageAspectRatio a, ImageAspectRatio b) {
        return *aspectRatioValue(a) > *aspectRatioValue(b);
    });
    if (tall.empty())
        tall.push_back(ImageAspectRatio::portrait9x32);
    return tall;
}

std::vector<ImageAspectRatio> tallAspectRatiosForCurrentModel(const WizardState& state, const QObject* context)
{
    return tallAspectRatios(imageLandingPageAspectRatiosForModel(state.imageModelId, context));
}

std::vector<LengthBucket> availableLengthBuckets(const std::vector<ImageAspectRatio>& ratios)
{
    std::vector<LengthBucket> buckets;
    for (LengthBucket bucket : kLengthBuckets)
        if (std::any_of(ratios.begin(), ratios.end(),
                        [&](ImageAspectRatio r) { return aspectRatioLabel(r) == lengthBucketLabel(bucket); }))
            buckets.push_back(bucket);
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](LengthBucket a, LengthBucket b) { return lengthBucketRatio(a) > lengthBucketRatio(b); });
    return buckets;
}

double lengthReferenceRatio(const std::vector<LengthBucket>& buckets, ImageAspectRatio selected)
{
    if (buckets.empty())
        return aspectRatioValue(selected).value_or(1.0);
    double smallest = lengthBucketRatio(buckets.front());
    for (LengthBucket bucket : buckets)
        smallest = std::min(smallest, lengthBucketRatio(bucket));
    return smallest;
}

QSizeF aspectRatioThumbnailSize(double ratio, double reference, QSizeF largest)
{
    const double r = std::clamp(ratio, 0.001, 1.0);
    const double width = std::clamp(r / reference * largest.width(), 12.0, largest.width());
    const double height = std::clamp(reference / r, 0.0, 1.0) * largest.height();
    return {width, height};
}

std::optional<ImageAspectRatio> ratioForBucketTap(LengthBucket bucket, const std::vector<ImageAspectRatio>& tallRatios,
                                                  ImageAspectRatio selected)
{
    const auto found = std::find_if(tallRatios.begin(), tallRatios.end(),
                                    [&](ImageAspectRatio r) { return aspectRatioLabel(r) == lengthBucketLabel(bucket); });
    const ImageAspectRatio next = found == tallRatios.end() ? selected : *found;
    if (next == selected)
        return std::nullopt;
    return next;
}

void setWizardAspectRatio(WizardContext& wizard, ImageAspectRatio ratio)
{
    WizardState& state = wizard.state();
    state.aspectRatio = ratio;
    if (state.imageConfigController)
        state.imageConfigController->setAspectRatioLabel(aspectRatioLabel(ratio));
    wizard.rebuild();
}

void setWizardSectionsCount(WizardContext& wizard, int sectionsCount)
{
    wizard.state().sectionsCount = sectionsCount;
    wizard.rebuild();
}

}  // namespace selvo::ui::landing_wizard
