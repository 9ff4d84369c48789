// The length step: how tall the landing image is and how many sections it says.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/length_buckets.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/length_views.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

namespace {

QString bucketName(LengthBucket bucket)
{
    switch (bucket) {
    case LengthBucket::small: return QStringLiteral("small");
    case LengthBucket::medium: return QStringLiteral("medium");
    case LengthBucket::tall: return QStringLiteral("tall");
    case LengthBucket::extraTall: return QStringLiteral("extraTall");
    }
    return {};
}

QString tierName(SectionsTier tier)
{
    switch (tier) {
    case SectionsTier::quick: return QStringLiteral("quick");
    case SectionsTier::standard: return QStringLiteral("standard");
    case SectionsTier::detailed: return QStringLiteral("detailed");
    case SectionsTier::inDepth: return QStringLiteral("inDepth");
    }
    return {};
}

// The step keeps no state of its own: it draws the wizard's ratio and
// sections count and, after a tap, shows the new selection in place (the
// tapped card stays alive while its click is handled).
class LengthStepView final : public QScrollArea {
public:
    LengthStepView(WizardContext& wizard, QWidget* parent) : QScrollArea(parent), m_wizard(wizard)
    {
        setObjectName(QStringLiteral("lengthStep"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        render();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QScrollArea::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            render();
        else if (event->type() == QEvent::PaletteChange && m_subtitle)
            setLabelColor(m_subtitle, RootScope::themeOf(this).colors.onSurfaceVariant);
    }

private:
    struct SizeCard {
        LengthBucket bucket;
        WizardChoiceCard* card;
        AspectRatioPreviewThumbnail* shape;
    };
    struct TierCard {
        SectionsTier tier;
        WizardChoiceCard* card;
    };

    void render()
    {
        const WizardState& state = m_wizard.state();
        const auto& t = storesTexts(this).productLandingPageWizard().stepLength();
        const Theme& theme = RootScope::themeOf(this);
        m_tallRatios = tallAspectRatiosForCurrentModel(state, this);
        const std::vector<LengthBucket> buckets = availableLengthBuckets(m_tallRatios);
        const double reference = lengthReferenceRatio(buckets, state.aspectRatio);
        m_sizes.clear();
        m_tiers.clear();

        auto* page = new QWidget;
        auto* outer = new QHBoxLayout(page);
        outer->setContentsMargins(20, 24, 20, 24);
        auto* content = new QWidget;
        content->setMaximumWidth(560);
        outer->addStretch(0);
        outer->addWidget(content, 1);
        outer->addStretch(0);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* title = new QLabel(t.pickYourSize());
        title->setObjectName(QStringLiteral("lengthTitle"));
        title->setFont(theme.text.headlineSmall.withWeight(700).font());
        title->setWordWrap(true);
        column->addWidget(title);
        column->addSpacing(6);
        auto* subtitle = new QLabel(t.pickHowTallYourPageWill());
        m_subtitle = subtitle;
        subtitle->setObjectName(QStringLiteral("lengthSubtitle"));
        subtitle->setFont(theme.text.bodyMedium.font());
        subtitle->setWordWrap(true);
        setLabelColor(subtitle, theme.colors.onSurfaceVariant);
        column->addWidget(subtitle);
        column->addSpacing(28);

        column->addWidget(new WizardSectionLabel(t.size()));
        column->addSpacing(12);
        const std::optional<LengthBucket> selectedBucket = lengthBucketFromLabel(aspectRatioLabel(state.aspectRatio));
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            const LengthBucket bucket = buckets[i];
            const LengthBucketMeta meta = lengthBucketMeta(bucket, this);
            const bool selected = selectedBucket == bucket;
            auto* shape = new AspectRatioPreviewThumbnail(lengthBucketRatio(bucket), reference, selected);
            auto* card = new WizardChoiceCard({.title = meta.title,
                                               .description = meta.subtitle,
                                               .selected = selected,
                                               .onTap = [this, bucket] { selectBucket(bucket); },
                                               .leading = shape,
                                               .meta = lengthBucketLabel(bucket),
                                               .badge = meta.recommended ? t.mostPopular() : QString()});
            card->setObjectName(QStringLiteral("lengthBucket_") + bucketName(bucket));
            card->setMinimumHeight(100);  // room for the tallest shape
            m_sizes.push_back({bucket, card, shape});
            if (i > 0)
                column->addSpacing(10);
            column->addWidget(card);
        }

        column->addSpacing(28);
        column->addWidget(new WizardSectionLabel(t.howMuchToWrite()));
        column->addSpacing(12);
        const SectionsTier selectedTier = sectionsTierForCount(state.sectionsCount);
        for (SectionsTier tier : kSectionsTiers) {
            const SectionsTierMeta meta = sectionsTierMeta(tier, this);
            auto* card = new WizardChoiceCard({.title = meta.title,
                                               .description = meta.subtitle,
                                               .selected = tier == selectedTier,
                                               .onTap = [this, tier] { selectTier(tier); },
                                               .meta = meta.range,
                                               .badge = meta.recommended ? t.recommended() : QString()});
            card->setObjectName(QStringLiteral("sectionsTier_") + tierName(tier));
            if (tier != kSectionsTiers.front())
                column->addSpacing(10);
            column->addWidget(card);
            m_tiers.push_back({tier, card});
        }
        column->addStretch(1);
        setWidget(page);  // deletes the previous page
    }

    void selectBucket(LengthBucket bucket)
    {
        const auto next = ratioForBucketTap(bucket, m_tallRatios, m_wizard.state().aspectRatio);
        if (!next)
            return;
        QPointer<LengthStepView> guard(this);
        setWizardAspectRatio(m_wizard, *next);
        if (guard)
            showSelection();
    }

    void selectTier(SectionsTier tier)
    {
        QPointer<LengthStepView> guard(this);
        setWizardSectionsCount(m_wizard, sectionsTierRange(tier).count);
        if (guard)
            showSelection();
    }

    void showSelection()
    {
        const WizardState& state = m_wizard.state();
        const std::optional<LengthBucket> bucket = lengthBucketFromLabel(aspectRatioLabel(state.aspectRatio));
        for (const SizeCard& size : m_sizes) {
            size.card->setSelected(size.bucket == bucket);
            size.shape->setSelected(size.bucket == bucket);
        }
        const SectionsTier tier = sectionsTierForCount(state.sectionsCount);
        for (const TierCard& card : m_tiers)
            card.card->setSelected(card.tier == tier);
    }

    WizardContext& m_wizard;
    QPointer<QLabel> m_subtitle;
    std::vector<ImageAspectRatio> m_tallRatios;
    std::vector<SizeCard> m_sizes;
    std::vector<TierCard> m_tiers;
};

}  // namespace

QWidget* buildLengthStep(WizardContext& wizard, QWidget* parent)
{
    return new LengthStepView(wizard, parent);
}

QString lengthBucketTitleForRatio(ImageAspectRatio ratio, const QObject* context)
{
    const std::optional<LengthBucket> bucket = lengthBucketFromLabel(aspectRatioLabel(ratio));
    return bucket ? lengthBucketMeta(*bucket, context).title : aspectRatioLabel(ratio);
}

}  // namespace selvo::ui::landing_wizard
