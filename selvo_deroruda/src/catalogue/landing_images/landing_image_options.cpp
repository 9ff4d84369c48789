// The generation settings panel of landing-page images.
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_fields.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_panel_plan.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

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

namespace selvo::ui {

namespace {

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
    // Made inside its card: shown without a parent it would open as a window of its own.
    ExtraParamsPanel(ImageModelConfigController* controller, const QString& title, QWidget* parent)
        : QWidget(parent), m_controller(controller)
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
        auto* label = new StartLabel(title);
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
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        scheduleRender();  // texts and colours are set when built
}

bool ImageLandingPageGenerationOptionsPanel::event(QEvent* event)
{
    // Texts, theme and catalogue come from the window the panel is placed in,
    // which a panel built before its container is placed only reaches on show.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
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
    const Theme& theme = RootScope::themeOf(this);
    const auto plan = landing_images::LandingPanelPlan::from(this, m_options.imageModelId, m_options.textModelId);
    auto* scroll = findChild<QScrollArea*>(QStringLiteral("optionsScroll"));
    const int scrolled = scroll->verticalScrollBar()->value();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("optionsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 32);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(28);

    auto* card = new PanelCard;
    card->setStyleSheet(QStringLiteral("QComboBox { padding: 10px 16px; } QComboBox:focus { border: 2px solid %1; }")
                            .arg(theme.colors.primary.name()));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    cardColumn->addWidget(buildLayoutSection(plan));
    cardColumn->addWidget(new PanelDivider);
    cardColumn->addWidget(buildModelsSection(plan));
    if (m_options.imageConfig)
        cardColumn->addWidget(
            new ExtraParamsPanel(m_options.imageConfig, storesTexts(this).imageLandingPageGen().options().background(), card));
    cardColumn->addWidget(new PanelDivider);
    cardColumn->addWidget(buildExportSection(plan));
    column->addWidget(card);
    column->addStretch(1);
    // The previous build is retired, not deleted: a choice made in it may still be
    // on the stack, and its focused control hands the focus to its namesake here.
    if (QWidget* previous = scroll->widget()) {
        retireWidget(previous);  // where it stands, so the hand-over knows its place
        scroll->takeWidget();
    }
    scroll->setWidget(body);
    scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* ImageLandingPageGenerationOptionsPanel::buildHeader()
{
    const auto& o = storesTexts(this).imageLandingPageGen().options();
    const Theme& theme = RootScope::themeOf(this);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new HeaderTile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(themedLabel(o.generationSettings(), theme.text.titleLarge.withWeight(700), theme.colors.onSurface,
                                 QStringLiteral("optionsTitle")));
    texts->addWidget(themedLabel(o.configureLayoutAiModelsAndOutput(), theme.text.bodyMedium,
                                 theme.colors.onSurfaceVariant, QStringLiteral("optionsSubtitle")));
    row->addLayout(texts, 1);
    return header;
}

QWidget* ImageLandingPageGenerationOptionsPanel::buildLayoutSection(const landing_images::LandingPanelPlan& plan)
{
    const auto& t = storesTexts(this).imageLandingPageGen();
    const Theme& theme = RootScope::themeOf(this);
    QPointer<ImageLandingPageGenerationOptionsPanel> guard(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ImageLandingPageAspectRatioDropdown(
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
         .imageModelId = plan.imageModelId},
        body));
    if (const QStringList values = plan.supportedAspects(this); !values.isEmpty()) {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("supportedAspects"));
        auto* chipsColumn = new QVBoxLayout(chips);
        chipsColumn->setContentsMargins(0, 0, 0, 0);
        chipsColumn->setSpacing(6);
        chipsColumn->addWidget(themedLabel(t.options().supportedAspects(), theme.text.labelMedium,
                                           theme.colors.onSurfaceVariant, QStringLiteral("supportedAspectsCaption")));
        auto* wrap = new QWidget;
        auto* flow = new FlowLayout(wrap, 6, 6);
        for (const QString& value : values)
            flow->addWidget(new AspectChip(value));
        chipsColumn->addWidget(wrap);
        column->addWidget(chips);
    }
    return optionsSection(QStringLiteral("layoutSection"), t.options().layout(),
                          t.options().proportionsOfFinalCreativeMatchYour(), body, theme);
}

QWidget* ImageLandingPageGenerationOptionsPanel::buildModelsSection(const landing_images::LandingPanelPlan& plan)
{
    const auto& o = storesTexts(this).imageLandingPageGen().options();
    const Theme& theme = RootScope::themeOf(this);
    QPointer<ImageLandingPageGenerationOptionsPanel> guard(this);
    QWidget* body = nullptr;
    if (plan.hasModels()) {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(modelField(QStringLiteral("imageModelBox"), o.imageModel(), plan.imageModels,
                                     plan.imageModelId, [guard](const QString& id) {
                                         if (!guard)
                                             return;
                                         guard->m_options.imageModelId = id;
                                         if (guard->m_options.onImageModelChanged)
                                             guard->m_options.onImageModelChanged(id);
                                         if (guard)
                                             guard->scheduleRender();  // ratios, chips and sizes follow the model
                                     }));
        column->addWidget(modelField(QStringLiteral("textModelBox"), o.contentModel(), plan.textModels,
                                     plan.textModelId, [guard](const QString& id) {
                                         if (!guard)
                                             return;
                                         guard->m_options.textModelId = id;
                                         if (guard->m_options.onTextModelChanged)
                                             guard->m_options.onTextModelChanged(id);
                                     }));
    } else {
        body = themedLabel(o.noAiModelsAreAvailableFor(), theme.text.bodyMedium, theme.colors.error,
                           QStringLiteral("noModelsMessage"));
    }
    return optionsSection(QStringLiteral("modelsSection"), o.aiPipeline(), o.contentDraftingRunsFirstImageModel(),
                          body, theme);
}

QWidget* ImageLandingPageGenerationOptionsPanel::buildExportSection(const landing_images::LandingPanelPlan& plan)
{
    const auto& o = storesTexts(this).imageLandingPageGen().options();
    const auto& output = storesTexts(this).imagePromptWizard().customizeStep();
    const Theme& theme = RootScope::themeOf(this);
    QPointer<ImageLandingPageGenerationOptionsPanel> guard(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (plan.showsGeminiNote()) {
        auto* note = new QWidget;
        note->setObjectName(QStringLiteral("geminiNote"));
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* sparkle = new QLabel;
        sparkle->setPixmap(glyphIcon(icons::rounded("auto_awesome"), theme.colors.primary, 18).pixmap(18, 18));
        row->addWidget(sparkle, 0, Qt::AlignTop);
        row->addWidget(themedLabel(o.geminiImageOutputSizeAndReference(), theme.text.bodySmall,
                                   theme.colors.onSurfaceVariant, QStringLiteral("geminiNoteText")),
                       1);
        column->addWidget(note);
    }
    ImageGenerationOutputSettingsForm::Options form;
    form.showImageSize = plan.showsImageSize();
    form.showResolution = plan.showsResolution();
    form.imageSize = imageOutputSizeValue(m_options.outputSize);
    form.imageSizes = plan.imageSizes();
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
    column->addWidget(outputForm);
    return optionsSection(QStringLiteral("exportSection"), o.exportReferences(),
                          o.outputResolutionAndHowReferenceImages(), body, theme, 24);
}

}  // namespace selvo::ui
