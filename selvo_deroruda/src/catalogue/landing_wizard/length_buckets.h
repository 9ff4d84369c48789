#pragma once

// The sizes and section tiers of the page length step.

#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QObject;

namespace selvo::ui::landing_wizard {

// The named page heights; each stands for the ratio of the same label.
enum class LengthBucket { small, medium, tall, extraTall };
inline constexpr std::array kLengthBuckets = {LengthBucket::small, LengthBucket::medium, LengthBucket::tall,
                                              LengthBucket::extraTall};

[[nodiscard]] QString lengthBucketLabel(LengthBucket bucket);  // "9:16", "9:32", "1:4", "1:8"
[[nodiscard]] double lengthBucketRatio(LengthBucket bucket);
[[nodiscard]] std::optional<LengthBucket> lengthBucketFromLabel(const QString& label);

struct LengthBucketMeta final {
    QString title;
    QString subtitle;
    bool recommended = false;
};
[[nodiscard]] LengthBucketMeta lengthBucketMeta(LengthBucket bucket, const QObject* context);

// How much the page says.
enum class SectionsTier { quick, standard, detailed, inDepth };
inline constexpr std::array kSectionsTiers = {SectionsTier::quick, SectionsTier::standard, SectionsTier::detailed,
                                              SectionsTier::inDepth};

struct SectionsTierRange final {
    int lowest;
    int highest;
    int count;  // what choosing the tier sets
};
[[nodiscard]] SectionsTierRange sectionsTierRange(SectionsTier tier);
// Up to 3 quick, 4 to 6 standard, 7 to 9 detailed, 10 and more in depth.
[[nodiscard]] SectionsTier sectionsTierForCount(int sectionsCount);

struct SectionsTierMeta final {
    QString title;
    QString subtitle;
    QString range;  // "4–6 sections"
    bool recommended = false;
};
[[nodiscard]] SectionsTierMeta sectionsTierMeta(SectionsTier tier, const QObject* context);

// The taller-than-wide ratios among `ratios`, least tall first; 9:32 alone
// when there are none.
[[nodiscard]] std::vector<ImageAspectRatio> tallAspectRatios(const std::vector<ImageAspectRatio>& ratios);
// The same over the landing ratios of the wizard's image model.
[[nodiscard]] std::vector<ImageAspectRatio> tallAspectRatiosForCurrentModel(const WizardState& state,
                                                                            const QObject* context);
// The buckets whose ratio is among `ratios`, least tall first.
[[nodiscard]] std::vector<LengthBucket> availableLengthBuckets(const std::vector<ImageAspectRatio>& ratios);
// The ratio every size shape is drawn against: the tallest available bucket's,
// else the selected ratio's, else 1.
[[nodiscard]] double lengthReferenceRatio(const std::vector<LengthBucket>& buckets, ImageAspectRatio selected);

// The size of a ratio's shape within `largest`, drawn against `reference`.
[[nodiscard]] QSizeF aspectRatioThumbnailSize(double ratio, double reference, QSizeF largest = {36, 64});

// What a tap on a size card picks: the first tall ratio with the bucket's
// label, or none when it is the selected one already or not offered.
[[nodiscard]] std::optional<ImageAspectRatio> ratioForBucketTap(LengthBucket bucket,
                                                                const std::vector<ImageAspectRatio>& tallRatios,
                                                                ImageAspectRatio selected);

// The frame's setters of the step: each writes the state and rebuilds once.
void setWizardAspectRatio(WizardContext& wizard, ImageAspectRatio ratio);
void setWizardSectionsCount(WizardContext& wizard, int sectionsCount);

}  // namespace selvo::ui::landing_wizard
