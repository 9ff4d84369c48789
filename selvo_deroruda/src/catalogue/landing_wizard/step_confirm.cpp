// The confirm step (summary, design template, composer) and the generate
// step (running, failed, finished image) of the image page path.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/curated_images.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/image_step_parts.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

namespace {

constexpr int kThumb = 64;
constexpr int kThumbGap = 8;
constexpr int kTemplateCardWidth = 220;

void deferTo(WizardContext& wizard, std::function<void()> fn)
{
    runLater(wizard.widget(), std::move(fn));
}

const LandingPageImageTemplate* selectedTemplate(const WizardState& state)
{
    const auto& templates = landingPageImageTemplates();
    if (state.selectedTemplateIndex < 0 || state.selectedTemplateIndex >= int(templates.size()))
        return nullptr;
    return &templates[std::size_t(state.selectedTemplateIndex)];
}

// The reference images as 64 × 64 thumbnails, 8 apart; uploads still running
// show a spinner.
class ThumbnailStrip final : public QWidget {
public:
    ThumbnailStrip(std::vector<Attachment> images, QWidget* parent) : QWidget(parent), m_images(std::move(images))
    {
        setObjectName(QStringLiteral("confirmThumbnails"));
        const int n = int(m_images.size());
        setFixedSize(n * kThumb + std::max(0, n - 1) * kThumbGap, kThumb);
        for (int i = 0; i < n; ++i) {
            const QString url = QString::fromStdString(m_images[std::size_t(i)].value);
            if (!isPendingImageUrl(m_images[std::size_t(i)].value)) {
                requestStepImage(this, url);
                continue;
            }
            auto* spinner = new CircularProgress(this);
            spinner->setObjectName(QStringLiteral("pendingThumbnailSpinner"));
            spinner->setFixedSize(18, 18);
            spinner->move(thumbRect(i).center().toPoint() - QPoint(9, 9));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < int(m_images.size()); ++i) {
            const QRectF box = thumbRect(i);
            p.save();
            p.setClipPath(roundedRect(box, 10));
            p.fillRect(box, c.surfaceContainerHigh);
            const Attachment& image = m_images[std::size_t(i)];
            if (!isPendingImageUrl(image.value)
                && paintStepImage(p, box, this, QString::fromStdString(image.value)) == StepImage::failed)
                paintGlyph(p, box, icons::rounded("image"), c.onSurfaceVariant, 24);
            p.restore();
        }
    }

private:
    [[nodiscard]] QRectF thumbRect(int index) const
    {
        const QRectF plain(index * (kThumb + kThumbGap), 0, kThumb, kThumb);
        return mirrored(plain, QRectF(rect()), layoutDirection());
    }

    std::vector<Attachment> m_images;
};

// A pill with an icon and a short text.
class SummaryChip final : public QWidget {
public:
    SummaryChip(const char* icon, QString text, const QString& name, QWidget* parent)
        : QWidget(parent), m_icon(icons::rounded(icon)), m_text(std::move(text))
    {
        setObjectName(name);
        m_font = RootScope::themeOf(parent).text.labelMedium.withWeight(700).font();
        setFixedSize(int(12 + 16 + 6 + QFontMetricsF(m_font).horizontalAdvance(m_text) + 14), 32);
        setAccessibleName(m_text);
    }
    [[nodiscard]] const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(c.surfaceContainerHigh);
        p.drawPath(roundedRect(pill, 16));
        const QRectF outer(rect());
        paintGlyph(p, mirrored(QRectF(12, 8, 16, 16), outer, layoutDirection()), m_icon, c.primary, 16);
        p.setFont(m_font);
        p.setPen(c.onSurface);
        p.drawText(mirrored(QRectF(34, 0, width() - 34 - 12, height()), outer, layoutDirection()),
                   Qt::AlignVCenter | Qt::AlignHCenter, m_text);
    }

private:
    Glyph m_icon;
    QString m_text;
    QFont m_font;
};

QWidget* summaryRow(const WizardState& state, QWidget* parent)
{
    const auto& t = i18n::translationsOf(parent).productLandingPageWizard();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("confirmSummary"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!state.curatedImages.empty()) {
        auto* scroll = new QScrollArea(box);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidget(new ThumbnailStrip(state.curatedImages, scroll));
        scroll->setFixedHeight(kThumb + 12);
        scroll->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll);
    }
    auto* chips = new QWidget(box);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString label = aspectRatioLabel(state.aspectRatio);
    QString size = lengthBucketTitleForRatio(state.aspectRatio, parent);
    if (size.isEmpty())
        size = label;
    flow->addWidget(new SummaryChip("photo_library", t.stepImages().images(int(state.curatedImages.size())),
                                    QStringLiteral("imagesChip"), chips));
    flow->addWidget(new SummaryChip("height", size + QStringLiteral(" · ") + label, QStringLiteral("sizeChip"), chips));
    flow->addWidget(new SummaryChip("view_agenda", t.stepLength().sections(state.sectionsCount),
                                    QStringLiteral("sectionsChip"), chips));
    column->addWidget(chips);
    return box;
}

// The chosen design: its preview covering the card with the name on a band
// at the bottom, "—" without a template.
class TemplatePreview final : public QWidget {
public:
    TemplatePreview(const LandingPageImageTemplate* chosen, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("confirmTemplatePreview"));
        if (chosen) {
            m_hasTemplate = true;
            m_name = chosen->name.trimmed();
            m_preview = chosen->previewImageUrl.trimmed();
            requestStepImage(this, m_preview);
        }
    }
    [[nodiscard]] QString shownName() const { return !m_hasTemplate || m_name.isEmpty() ? QStringLiteral("—") : m_name; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.setClipPath(roundedRect(box, 19));
        if (!m_hasTemplate) {
            p.setPen(c.onSurfaceVariant);
            p.setFont(theme.text.titleLarge.font());
            p.drawText(box, Qt::AlignCenter, QStringLiteral("—"));
            return;
        }
        if (m_preview.isEmpty() || paintStepImage(p, box, this, m_preview) != StepImage::shown) {
            p.fillRect(box, c.surfaceContainerHighest);
            const QRectF icon(box.center().x() - 16, box.center().y() - 28, 32, 32);
            paintGlyph(p, icon, icons::rounded("dashboard"), c.onSurfaceVariant, 32);
            if (!m_name.isEmpty()) {
                p.setFont(theme.text.bodySmall.font());
                p.drawText(QRectF(box.left() + 12, icon.bottom() + 8, box.width() - 24, 40),
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, elided(m_name, box.width() - 24, p.font()));
            }
        }
        const QRectF band(box.left(), box.bottom() - 72, box.width(), 72);
        QLinearGradient fade(band.topLeft(), band.bottomLeft());
        QColor clear = c.surfaceContainerHighest;
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, c.surfaceContainerHighest);
        p.fillRect(band, fade);
        QFont bold = theme.text.titleSmall.withWeight(700).font();
        p.setFont(bold);
        p.setPen(c.onSurface);
        drawWrappedText(p, band.adjusted(12, 16, -12, -8), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                   elided(shownName(), band.width() - 24, bold));
    }

private:
    // At most two lines, cut with an ellipsis.
    static QString elided(const QString& text, double width, const QFont& font)
    {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= width * 2)
            return text;
        return elidedInOwnDirection(QFontMetricsF(metrics), text, width * 2 - metrics.averageCharWidth() * 2);
    }

    bool m_hasTemplate = false;
    QString m_name;
    QString m_preview;
};

QWidget* templateCard(const LandingPageImageTemplate* chosen, QWidget* parent)
{
    SelvoCard::Options options;
    options.clip = true;
    auto* card = new SelvoCard(options, parent);
    card->setObjectName(QStringLiteral("confirmTemplateCard"));
    card->setFixedSize(kTemplateCardWidth, int(kTemplateCardWidth / 0.5625));
    card->contentLayout()->setContentsMargins(0, 0, 0, 0);
    card->contentLayout()->addWidget(new TemplatePreview(chosen, card));
    return card;
}

QPushButton* tonalButton(const QString& text, const char* icon, const QString& name, QWidget* parent)
{
    const ColorScheme& c = RootScope::themeOf(parent).colors;
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", "tonal");
    button->setIcon(glyphIcon(icons::rounded(icon), c.onSecondaryContainer, 18));
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* composer(WizardContext& wizard, const LandingPageImageTemplate* chosen, QWidget* parent)
{
    WizardState& state = wizard.state();
    const auto& gen = i18n::translationsOf(parent).imageLandingPageGen();
    WizardContext* w = &wizard;

    AttachmentStrip::Options strip;
    strip.types = AttachmentPresets::landingPage();
    strip.attachments = state.composerAttachments;
    strip.onChanged = [w](std::vector<Attachment> attachments) {
        deferTo(*w, [w, attachments = std::move(attachments)]() mutable { onAttachmentsChanged(*w, std::move(attachments)); });
    };

    const QString name = chosen ? chosen->name.trimmed() : QString();
    QPushButton* pickTemplate = tonalButton(QString(), "dashboard", QStringLiteral("confirmTemplateButton"), parent);
    const QString label = name.isEmpty() ? gen.templates().chooseTemplate() : name;
    pickTemplate->setText(elidedInOwnDirection(QFontMetricsF(pickTemplate->fontMetrics()), label, 200));
    pickTemplate->setToolTip(label);
    QObject::connect(pickTemplate, &QPushButton::clicked, pickTemplate, [w] { deferTo(*w, [w] { showWizardTemplatePanel(*w); }); });

    QPushButton* settings = tonalButton(QString(), "tune", QStringLiteral("confirmSettingsButton"), parent);
    settings->setFixedWidth(40);
    settings->setToolTip(gen.options().generationSettings());
    settings->setAccessibleName(gen.options().generationSettings());
    QObject::connect(settings, &QPushButton::clicked, settings, [w] { deferTo(*w, [w] { showImageGenerationOptions(*w); }); });

    ComposerFieldCard::Options options;
    options.document = state.composerDocument;
    options.hintText = gen.input().enterProductBrandStoreInformation();
    options.attachmentStrip = new AttachmentStrip(std::move(strip));
    options.maxHeight = 180;
    options.borderRadius = 28;
    options.pasteShortcuts = true;
    options.onPaste = [w] { handleComposerPaste(*w); };
    options.trailingActions = {pickTemplate, settings};
    options.onTapOutside = [w] {
        if (QPlainTextEdit* editor = w->state().composerEditor.data())
            editor->clearFocus();
    };
    auto* card = new ComposerFieldCard(std::move(options), parent);
    card->setObjectName(QStringLiteral("confirmComposer"));
    if (QPlainTextEdit* editor = card->editor()) {
        editor->setObjectName(QStringLiteral("confirmComposerEditor"));
        state.composerEditor = editor;
    }
    if (pickTemplate->parentWidget() == card || card->isAncestorOf(pickTemplate))
        return card;
    // A card without an action row: the two buttons go in a row under it.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    card->setParent(box);
    column->addWidget(card);
    auto* row = new QHBoxLayout;
    row->addWidget(pickTemplate);
    row->addWidget(settings);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

QWidget* centredMessage(QWidget* parent, const QString& name, QWidget* mark, int gap, const QString& text, bool error)
{
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 48, 24, 24);
    column->addStretch(1);
    mark->setParent(view);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    if (!text.isEmpty()) {
        column->addSpacing(gap);
        QLabel* label = error ? secondaryLabel(text, view) : boldLabel(text, view);
        label->setObjectName(QStringLiteral("generateStatusText"));
        label->setAlignment(Qt::AlignCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    column->addStretch(2);
    return view;
}

// The finished landing image in a 9:32 frame, at most 360 × 700.
class ResultImage final : public QWidget {
public:
    ResultImage(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("generatedLandingImage"));
        const int height = 700;
        setFixedSize(std::min(360, int(height * 0.28125)), height);
        requestStepImage(this, m_url);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.setClipPath(roundedRect(box, 16));
        p.fillRect(box, c.surfaceContainerHigh);
        if (paintStepImage(p, box, this, m_url) == StepImage::failed)
            paintGlyph(p, box, icons::rounded("error"), c.error, 48);
    }

private:
    QString m_url;
};

}  // namespace

QWidget* buildConfirmStep(WizardContext& wizard, QWidget* parent)
{
    const auto& t = i18n::translationsOf(parent).productLandingPageWizard();
    const WizardState& state = wizard.state();
    QVBoxLayout* column = nullptr;
    QWidget* view = centredStepView(parent, 560, 12, &column, QStringLiteral("confirmStep"));
    QWidget* box = column->parentWidget();
    column->addWidget(boldLabel(t.step2Confirm().confirm(), box, true));
    column->addWidget(secondaryLabel(t.step2Confirm().reviewAndAddOptionalContext(), box));
    column->addSpacing(8);
    if (!state.curatedImages.empty() || aspectRatioValue(state.aspectRatio))
        column->addWidget(summaryRow(state, box));
    column->addSpacing(8);
    column->addWidget(boldLabel(t.step2().designGallery(), box));
    const LandingPageImageTemplate* chosen = selectedTemplate(state);
    column->addWidget(templateCard(chosen, box), 0, Qt::AlignHCenter);
    column->addWidget(boldLabel(t.step2Confirm().promptOrInstructionsOptional(), box));
    column->addWidget(composer(wizard, chosen, box));
    column->addStretch(1);
    return view;
}

QWidget* buildGenerateStep(WizardContext& wizard, QWidget* parent)
{
    const auto& t = i18n::translationsOf(parent).productLandingPageWizard().step3();
    const WizardState& state = wizard.state();
    const Theme& theme = RootScope::themeOf(parent);
    switch (state.generationState) {
    case GenerationState::generating: {
        auto* logo = new SelvoAnimatedLogo;
        logo->setFixedSize(64, 64);
        return centredMessage(parent, QStringLiteral("generateRunning"), logo, 24, t.generatingYourImage(), false);
    }
    case GenerationState::failed: {
        auto* icon = new QLabel;
        icon->setPixmap(glyphIcon(icons::rounded("error"), theme.colors.error, 48).pixmap(48, 48));
        const QString error = state.generationError.value_or(QString());
        return centredMessage(parent, QStringLiteral("generateFailed"), icon, 16,
                              error.isEmpty() ? i18n::translationsOf(parent).productLandingPageWizard().errors().unknownError() : error, true);
    }
    case GenerationState::completed:
        if (state.generatedImageUrl) {
            QVBoxLayout* column = nullptr;
            QWidget* view = centredStepView(parent, 560, 16, &column, QStringLiteral("generateFinished"));
            QWidget* box = column->parentWidget();
            QLabel* title = boldLabel(t.yourImageIsReady(), box, true);
            title->setAlignment(Qt::AlignCenter);
            column->addWidget(title);
            column->addWidget(new ResultImage(*state.generatedImageUrl, box), 0, Qt::AlignHCenter);
            column->addSpacing(24);
            column->addStretch(1);
            return view;
        }
        break;
    case GenerationState::idle: break;
    }
    auto* spinner = new CircularProgress;
    spinner->setFixedSize(36, 36);
    return centredMessage(parent, QStringLiteral("generateWaiting"), spinner, 0, QString(), false);
}

}  // namespace selvo::ui::landing_wizard
