// The generation settings panel of landing-page images.
#include "selvo_deroruda/src/landing_images/landing_image_options.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/src/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/landing_images/landing_fields.h"
#include "selvo_deroruda/src/landing_images/landing_model_lookup.h"
#include "selvo_deroruda/src/stores/stores_texts.h"
#include "selvo_deroruda/widgets/flow_layout.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace selvo::ui {

namespace {

constexpr std::array<const char*, 14> kGeminiApiAspects = {"1:1", "1:4", "1:8", "2:3",  "3:2", "3:4",  "4:1",
                                                           "4:3", "4:5", "5:4", "8:1", "9:16", "16:9", "21:9"};

// The resolved inputs of one build of the panel.
struct LandingPanelResolved final {
    std::vector<AIModel> imageModels;
    std::vector<AIModel> textModels;
    std::optional<QString> imageModelId;
    std::optional<QString> textModelId;
    landing_images::LandingModelLookup model;
    ImageModelGenerationProfile profile;

    [[nodiscard]] bool hasModels() const { return !imageModels.empty() && !textModels.empty(); }
    [[nodiscard]] bool isGeminiImageRow() const { return model.googleProvider && model.row && !model.row->id.empty(); }
    [[nodiscard]] bool geminiClampLikely() const
    {
        if (!isGeminiImageRow() || !model.caps || model.caps->aspectRatios.empty())
            return false;
        return std::any_of(model.caps->aspectRatios.begin(), model.caps->aspectRatios.end(), [](const std::string& v) {
            return std::find(kGeminiApiAspects.begin(), kGeminiApiAspects.end(), v) == kGeminiApiAspects.end();
        });
    }

    static std::optional<QString> pick(const std::vector<AIModel>& models, const std::optional<QString>& wanted)
    {
        if (models.empty())
            return std::nullopt;
        for (const AIModel& model : models)
            if (wanted && QString::fromStdString(model.id) == *wanted)
                return *wanted;
        return QString::fromStdString(models.front().id);
    }

    static LandingPanelResolved from(const QObject* context, const std::optional<QString>& imageModelId,
                                     const std::optional<QString>& textModelId)
    {
        LandingPanelResolved r;
        r.imageModels = unifiedImageModels(context);
        r.textModels = unifiedTextModels(context);
        r.imageModelId = pick(r.imageModels, imageModelId);
        r.textModelId = pick(r.textModels, textModelId);
        if (r.imageModelId)
            r.model = landing_images::lookUpLandingModel(*r.imageModelId, context);
        r.profile = imageModelGenerationProfileFor(r.imageModelId, context);
        return r;
    }
};

// The offered output sizes: all three unless the model lists its tiers.
QStringList offeredImageSizes(const std::optional<ImageGenCaps>& caps)
{
    QStringList sizes;
    for (ImageOutputSize size : {ImageOutputSize::k1, ImageOutputSize::k2, ImageOutputSize::k4}) {
        const QString value = imageOutputSizeValue(size);
        const bool listed = !caps || caps->outputSizeTiers.empty()
                            || std::find(caps->outputSizeTiers.begin(), caps->outputSizeTiers.end(),
                                         value.toStdString()) != caps->outputSizeTiers.end();
        if (listed)
            sizes << value;
    }
    return sizes;
}

QLabel* themedLabel(const QString& text, const TextStyle& style, const QColor& color, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    setLabelColor(label, color);
    return label;
}

// The rounded card that holds the sections.
class PanelCard final : public QWidget {
public:
    PanelCard() { setObjectName(QStringLiteral("optionsCard")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18);
        p.fillPath(shape, c.surfaceContainerLow);
        p.setPen(QPen(withOpacity(c.outlineVariant, 0.6), 1));
        p.drawPath(shape);
    }
};

class PanelDivider final : public QWidget {
public:
    PanelDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), withOpacity(RootScope::themeOf(this).colors.outlineVariant, 0.5));
    }
};

// The 52 × 52 tile of the header.
class HeaderTile final : public QWidget {
public:
    HeaderTile() { setFixedSize(52, 52); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 16), c.primaryContainer);
        paintGlyph(p, QRectF(rect()), icons::rounded("tune"), c.onPrimaryContainer, 26);
    }
};

// One small chip of the supported aspects.
class AspectChip final : public QWidget {
public:
    explicit AspectChip(QString text) : m_text(std::move(text))
    {
        setObjectName(QStringLiteral("supportedAspectChip"));
        m_font = RootScope::themeOf(this).text.labelSmall.withWeight(600).font();
    }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {QFontMetrics(m_font).horizontalAdvance(m_text) + 16, QFontMetrics(m_font).height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 8), c.surfaceContainerHighest);
        p.setFont(m_font);
        p.setPen(c.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
};

// A titled block of the card: title, subtitle 6 below, the body 14 below that.
QWidget* optionsSection(const QString& name, const QString& title, const QString& subtitle, QWidget* body,
                        const Theme& theme, int bottom = 22)
{
    auto* section = new QWidget;
    section->setObjectName(name);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(22, 22, 22, bottom);
    column->setSpacing(0);
    column->addWidget(themedLabel(title, theme.text.titleMedium.withWeight(700), theme.colors.onSurface,
                                  name + QStringLiteral("Title")));
    column->addSpacing(6);
    column->addWidget(themedLabel(subtitle, theme.text.bodySmall, theme.colors.onSurfaceVariant,
                                  name + QStringLiteral("Subtitle")));
    column->addSpacing(14);
    column->addWidget(body);
    return section;
}

// A labelled drop-down over models; the label floats above the field.
QWidget* modelField(const QString& name, const QString& label, const std::vector<AIModel>& models,
                    const std::optional<QString>& selected, std::function<void(const QString&)> onChosen)
{
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(label);
    title->setObjectName(name + QStringLiteral("Label"));
    column->addWidget(title);
    auto* box = new landing_images::ReadingSideComboBox;
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const AIModel& model : models)
        box->addItem(QString::fromStdString(model.name.empty() ? model.id : model.name),
                     QString::fromStdString(model.id));
    box->setCurrentIndex(std::max(0, box->findData(selected.value_or(QString()))));
    QObject::connect(box, &QComboBox::activated, box, [box, onChosen = std::move(onChosen)](int index) {
        const QString id = box->itemData(index).toString();
        if (!id.isEmpty() && onChosen)
            onChosen(id);
    });
    column->addWidget(box);
    return field;
}

// The image model's extra parameters (its background options); no space
// without options. Follows the controller.
class ExtraParamsPanel final : public QWidget {
public:
    explicit ExtraParamsPanel(ImageModelConfigController* controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("imageModelExtraParams"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PanelDivider);
        auto* body = new QWidget;
        auto* inset = new QVBoxLayout(body);
        inset->setContentsMargins(22, 8, 22, 22);
        inset->setSpacing(6);
        auto* label = new StartLabel(QStringLiteral("Background"));
        label->setObjectName(QStringLiteral("backgroundLabel"));
        inset->addWidget(label);
        m_box = new landing_images::ReadingSideComboBox;
        m_box->setObjectName(QStringLiteral("backgroundBox"));
        m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        inset->addWidget(m_box);
        column->addWidget(body);
        connect(m_box, &QComboBox::activated, this, [this](int index) {
            if (m_controller && index >= 0)
                m_controller->setBackground(m_box->itemText(index));
        });
        connect(controller, &ImageModelConfigController::changed, this, &ExtraParamsPanel::refresh);
        refresh();
    }

private:
    void refresh()
    {
        const std::vector<std::string> options = m_controller ? m_controller->caps().backgroundOptions
                                                              : std::vector<std::string>{};
        setVisible(!options.empty());
        if (options.empty())
            return;
        QStringList items;
        for (const std::string& option : options)
            items << QString::fromStdString(option);
        const QString current = m_controller->background().value_or(items.front());
        m_box->clear();
        m_box->addItems(items);
        m_box->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    }

    QPointer<ImageModelConfigController> m_controller;
    QComboBox* m_box;
};

QString imageSizeText(const i18n::TranslationsImagePromptWizardCustomizeStepAr& t, const QString& value)
{
    if (value == QLatin1String("1K"))
        return t.imageSize1K();
    return value == QLatin1String("2K") ? t.imageSize2K() : t.imageSize4K();
}

QString resolutionText(const i18n::TranslationsImagePromptWizardCustomizeStepAr& t, const QString& value)
{
    if (value == QLatin1String("MEDIA_RESOLUTION_LOW"))
        return t.inputResolutionLow();
    return value == QLatin1String("MEDIA_RESOLUTION_MEDIUM") ? t.inputResolutionMedium() : t.inputResolutionHigh();
}

}  // namespace

ImageLandingPageGenerationOptionsPanel::ImageLandingPageGenerationOptionsPanel(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("landingGenerationOptionsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("optionsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    render();
}

void ImageLandingPageGenerationOptionsPanel::setOptions(Options options)
{
    m_options = std::move(options);
    scheduleRender();
}

void ImageLandingPageGenerationOptionsPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        scheduleRender();
}

bool ImageLandingPageGenerationOptionsPanel::event(QEvent* event)
{
    // Texts, theme and catalogue come from the window the panel is placed in.
    if (event->type() == QEvent::ParentChange)
        scheduleRender();
    return QWidget::event(event);
}

void ImageLandingPageGenerationOptionsPanel::scheduleRender()
{
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_renderQueued = false;
            render();
        },
        Qt::QueuedConnection);
}

void ImageLandingPageGenerationOptionsPanel::render()
{
    const auto& t = storesTexts(this).imageLandingPageGen();
    const auto& o = t.options();
    const auto& output = storesTexts(this).imagePromptWizard().customizeStep();
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const LandingPanelResolved resolved = LandingPanelResolved::from(this, m_options.imageModelId, m_options.textModelId);
    QPointer<ImageLandingPageGenerationOptionsPanel> guard(this);

    auto* scroll = findChild<QScrollArea*>(QStringLiteral("optionsScroll"));
    const int scrolled = scroll->verticalScrollBar()->value();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("optionsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 32);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new HeaderTile, 0, Qt::AlignTop);
    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(4);
    headerText->addWidget(themedLabel(o.generationSettings(), theme.text.titleLarge.withWeight(700), c.onSurface,
                                      QStringLiteral("optionsTitle")));
    headerText->addWidget(themedLabel(o.configureLayoutAiModelsAndOutput(), theme.text.bodyMedium, c.onSurfaceVariant,
                                      QStringLiteral("optionsSubtitle")));
    header->addLayout(headerText, 1);
    column->addLayout(header);
    column->addSpacing(28);

    auto* card = new PanelCard;
    card->setStyleSheet(QStringLiteral("QComboBox { padding: 10px 16px; } QComboBox:focus { border: 2px solid %1; }")
                            .arg(c.primary.name()));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);

    // Layout: the ratio drop-down and the supported aspects.
    auto* layoutBody = new QWidget;
    auto* layoutColumn = new QVBoxLayout(layoutBody);
    layoutColumn->setContentsMargins(0, 0, 0, 0);
    layoutColumn->setSpacing(10);
    layoutColumn->addWidget(new ImageLandingPageAspectRatioDropdown(
        {.value = m_options.aspectRatio,
         .onChanged =
             [guard](ImageAspectRatio ratio) {
                 if (!guard)
                     return;
                 guard->m_options.aspectRatio = ratio;
                 if (guard->m_options.onAspectRatioChanged)
                     guard->m_options.onAspectRatioChanged(ratio);
             },
         .label = t.aspectRatio().aspectRatio(),
         .imageModelId = resolved.imageModelId},
        layoutBody));
    if (resolved.imageModelId) {
        QStringList values;
        if (resolved.model.caps && !resolved.model.caps->aspectRatios.empty())
            for (const std::string& value : resolved.model.caps->aspectRatios)
                values << QString::fromStdString(value);
        else
            for (ImageAspectRatio ratio : imageLandingPageAspectRatiosForModel(resolved.imageModelId, this))
                values << aspectRatioLabel(ratio);
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("supportedAspects"));
        auto* chipsColumn = new QVBoxLayout(chips);
        chipsColumn->setContentsMargins(0, 0, 0, 0);
        chipsColumn->setSpacing(6);
        chipsColumn->addWidget(themedLabel(o.supportedAspects(), theme.text.labelMedium, c.onSurfaceVariant,
                                           QStringLiteral("supportedAspectsCaption")));
        auto* wrap = new QWidget;
        auto* flow = new FlowLayout(wrap, 6, 6);
        for (const QString& value : values)
            flow->addWidget(new AspectChip(value));
        chipsColumn->addWidget(wrap);
        layoutColumn->addWidget(chips);
    }
    cardColumn->addWidget(optionsSection(QStringLiteral("layoutSection"), o.layout(),
                                         o.proportionsOfFinalCreativeMatchYour(), layoutBody, theme));
    cardColumn->addWidget(new PanelDivider);

    // AI pipeline: the two model drop-downs, or why there are none.
    QWidget* modelsBody = nullptr;
    if (resolved.hasModels()) {
        modelsBody = new QWidget;
        auto* modelsColumn = new QVBoxLayout(modelsBody);
        modelsColumn->setContentsMargins(0, 0, 0, 0);
        modelsColumn->setSpacing(16);
        modelsColumn->addWidget(modelField(QStringLiteral("imageModelBox"), o.imageModel(), resolved.imageModels,
                                           resolved.imageModelId, [guard](const QString& id) {
                                               if (!guard)
                                                   return;
                                               guard->m_options.imageModelId = id;
                                               if (guard->m_options.onImageModelChanged)
                                                   guard->m_options.onImageModelChanged(id);
                                               if (guard)
                                                   guard->scheduleRender();
                                           }));
        modelsColumn->addWidget(modelField(QStringLiteral("textModelBox"), o.contentModel(), resolved.textModels,
                                           resolved.textModelId, [guard](const QString& id) {
                                               if (!guard)
                                                   return;
                                               guard->m_options.textModelId = id;
                                               if (guard->m_options.onTextModelChanged)
                                                   guard->m_options.onTextModelChanged(id);
                                           }));
    } else {
        modelsBody = themedLabel(o.noAiModelsAreAvailableFor(), theme.text.bodyMedium, c.error,
                                 QStringLiteral("noModelsMessage"));
    }
    cardColumn->addWidget(optionsSection(QStringLiteral("modelsSection"), o.aiPipeline(),
                                         o.contentDraftingRunsFirstImageModel(), modelsBody, theme));

    if (m_options.imageConfig)
        cardColumn->addWidget(new ExtraParamsPanel(m_options.imageConfig));
    cardColumn->addWidget(new PanelDivider);

    // Export & references: the Gemini note and the output form.
    auto* exportBody = new QWidget;
    auto* exportColumn = new QVBoxLayout(exportBody);
    exportColumn->setContentsMargins(0, 0, 0, 0);
    exportColumn->setSpacing(12);
    if (resolved.geminiClampLikely() || resolved.profile.showGeminiDedicatedUi) {
        auto* note = new QWidget;
        note->setObjectName(QStringLiteral("geminiNote"));
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(0, 0, 0, 0);
        noteRow->setSpacing(8);
        auto* sparkle = new QLabel;
        sparkle->setPixmap(glyphIcon(icons::rounded("auto_awesome"), c.primary, 18).pixmap(18, 18));
        noteRow->addWidget(sparkle, 0, Qt::AlignTop);
        noteRow->addWidget(themedLabel(o.geminiImageOutputSizeAndReference(), theme.text.bodySmall, c.onSurfaceVariant,
                                       QStringLiteral("geminiNoteText")),
                           1);
        exportColumn->addWidget(note);
    }
    const QStringList sizes = offeredImageSizes(resolved.model.caps);
    ImageGenerationOutputSettingsForm::Options form;
    form.showImageSize = resolved.profile.supportsOutputSizeTiers && !sizes.isEmpty();
    form.showResolution = !resolved.model.caps || !resolved.model.caps->inputResolutionTiers.empty();
    form.imageSize = imageOutputSizeValue(m_options.outputSize);
    form.imageSizes = sizes;
    form.resolution = imageResolutionValue(m_options.resolution);
    form.imageSizeLabel = output.imageSizeLabel();
    form.resolutionLabel = output.resolutionLabel();
    form.imageSizeText = [&output](const QString& value) { return imageSizeText(output, value); };
    form.resolutionText = [&output](const QString& value) { return resolutionText(output, value); };
    form.onImageSizeChanged = [guard](const QString& value) {
        if (!guard)
            return;
        guard->m_options.outputSize = imageOutputSizeFromValue(value).value_or(ImageOutputSize::k2);
        if (guard->m_options.onOutputSizeChanged)
            guard->m_options.onOutputSizeChanged(guard->m_options.outputSize);
    };
    form.onResolutionChanged = [guard](const QString& value) {
        if (!guard)
            return;
        guard->m_options.resolution = imageResolutionFromValue(value).value_or(ImageResolution::high);
        if (guard->m_options.onResolutionChanged)
            guard->m_options.onResolutionChanged(guard->m_options.resolution);
    };
    auto* outputForm = new ImageGenerationOutputSettingsForm(std::move(form));
    landing_images::paintAtReadingSide(outputForm->imageSizeBox());
    landing_images::paintAtReadingSide(outputForm->resolutionBox());
    exportColumn->addWidget(outputForm);
    cardColumn->addWidget(optionsSection(QStringLiteral("exportSection"), o.exportReferences(),
                                         o.outputResolutionAndHowReferenceImages(), exportBody, theme, 24));

    column->addWidget(card);
    column->addStretch(1);
    scroll->setWidget(body);  // deletes the previous build
    scroll->verticalScrollBar()->setValue(scrolled);
}

}  // namespace selvo::ui
