// The landing-page image generator's composer, its drop zone and the two
// panels it opens (templates, generation settings).
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_composer.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/composer_input.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_template_card.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::landing_images {

namespace {


QToolButton* tonalButton(const char* name, const char* glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(20, 20));
    button->setIcon(glyphIcon(icons::rounded(glyph), RootScope::themeOf(parent).colors.onSecondaryContainer, 20));
    return button;
}

}  // namespace

LandingComposer::LandingComposer(LandingGenState* state, std::optional<int> maxHeight, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("landingComposer"));
    const auto& t = generatorTexts(this);

    AttachmentStrip::Options strip;
    strip.types = AttachmentPresets::landingPage();
    strip.attachments = state->attachments();
    strip.onChanged = [state = QPointer<LandingGenState>(state)](std::vector<Attachment> list) {
        if (state)
            state->setAttachments(std::move(list));
    };
    strip.chipSize = 36;
    strip.insets = QMargins(8, 8, 8, 8);
    m_strip = new AttachmentStrip(std::move(strip));
    m_strip->setObjectName(QStringLiteral("landingAttachments"));

    m_template = tonalButton("landingTemplateButton", "dashboard_customize", this);
    m_template->setToolTip(t.templates().chooseTemplate());
    connect(m_template, &QToolButton::clicked, this, [this] { showLandingTemplatePanel(this, m_state); });
    m_modelsHolder = new QWidget;
    m_modelsHolder->setObjectName(QStringLiteral("landingModelsHolder"));
    new QHBoxLayout(m_modelsHolder);
    m_modelsHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_options = tonalButton("landingOptionsButton", "tune", this);
    m_options->setToolTip(t.options().generationSettings());
    connect(m_options, &QToolButton::clicked, this, [this] { showLandingOptionsPanel(this, m_state); });

    m_generate = new QPushButton;
    m_generate->setObjectName(QStringLiteral("landingGenerate"));
    m_generate->setProperty("variant", QStringLiteral("filled"));
    m_generate->setFixedHeight(40);
    new QHBoxLayout(m_generate);
    m_generate->layout()->setContentsMargins(14, 0, 16, 0);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        // The brief's focus goes first, as a tap outside it would.
        m_generate->setFocus();
        auto running = m_state->generate();
        (void)running;
    });

    ComposerFieldCard::Options options;
    options.document = state->brief();
    options.hintText = t.input().enterProductBrandStoreInformation();
    options.attachmentStrip = m_strip;
    options.maxHeight = maxHeight;
    options.minHeight = 200;  // the strip, three lines of brief and the action bar
    options.borderRadius = 28;
    options.pasteShortcuts = true;
    options.onPaste = [this] { handlePaste(); };
    options.onTapOutside = [this] {
        if (m_card && m_card->editor())
            m_card->editor()->clearFocus();
    };
    options.leadingActions = {m_template, m_modelsHolder, m_options};
    options.trailingActions = {m_generate};
    m_card = new ComposerFieldCard(std::move(options));
    m_card->setObjectName(QStringLiteral("landingComposerCard"));

    UploadZoneOptions drop;
    drop.allowMultiple = true;
    drop.autoUpload = true;
    drop.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp")};
    drop.width = kReferenceWidth;
    drop.compress = true;
    drop.quality = kReferenceQuality;
    drop.folder = QString::fromLatin1(kReferenceFolder);
    m_zone = new UploadZone(m_card, drop);
    m_zone->setObjectName(QStringLiteral("landingDropZone"));
    m_zone->overlayBuilder = [](QWidget* parent, bool) -> QWidget* {
        auto* veil = new QLabel(parent ? generatorTexts(parent).input().dropImagesAsReferences() : QString(), parent);
        const ColorScheme& c = RootScope::themeOf(parent ? parent : veil).colors;
        QColor tint = c.primaryContainer;
        tint.setAlpha(220);
        veil->setAlignment(Qt::AlignCenter);
        veil->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 28px; font-weight: 600;")
                                .arg(tint.name(QColor::HexArgb), c.onPrimaryContainer.name()));
        return veil;
    };
    QPointer<LandingGenState> guarded(state);
    m_zone->onFilesDropped = [guarded](std::vector<DroppedFile> files) -> QCoro::Task<> {
        if (guarded)
            guarded->addPendingReferencePlaceholders(int(files.size()));
        co_return;
    };
    m_zone->onUploaded = [guarded](QStringList urls) -> QCoro::Task<> {
        if (guarded)
            guarded->addDroppedReferenceUrls(urls);
        co_return;
    };
    connect(m_zone, &UploadZone::uploadFailed, this, [guarded] {
        if (guarded)
            guarded->dropUploadFailed();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_zone);
    connect(state, &LandingGenState::changed, this, &LandingComposer::render);
    render();
}

void LandingComposer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        if (m_card)
            m_card->field()->setHintText(generatorTexts(this).input().enterProductBrandStoreInformation());
        m_modelsShown.clear();
        m_generateShown.clear();
        render();
    }
}

void LandingComposer::handlePaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QByteArray png = clipboardPngBytes(data);
    if (!png.isEmpty()) {
        auto uploading = m_state->uploadPastedImage(std::move(png));
        (void)uploading;
        return;
    }
    if (data->hasText() && !data->text().isEmpty())
        insertTextAtSelection(m_card->editor(), m_state->brief(), data->text());
}

void LandingComposer::render()
{
    if (m_strip->attachments() != m_state->attachments())
        m_strip->setAttachments(m_state->attachments());
    renderModels();
    renderGenerate();
}

void LandingComposer::renderModels()
{
    const std::vector<AIModel> textModels = unifiedTextModels(this);
    const std::vector<AIModel> imageModels = unifiedImageModels(this);
    QString shown = m_state->selectedTextModelId().value_or(QString()) + QLatin1Char('|')
                    + m_state->selectedImageModelId().value_or(QString()) + QLatin1Char('|');
    for (const AIModel& model : textModels)
        shown += QString::fromStdString(model.id) + QLatin1Char(',');
    for (const AIModel& model : imageModels)
        shown += QString::fromStdString(model.id) + QLatin1Char(',');
    if (shown == m_modelsShown && m_models)
        return;
    m_modelsShown = shown;
    DualModelSelector::Options selector;
    selector.textModels = textModels;
    selector.imageModels = imageModels;
    selector.selectedTextId = m_state->selectedTextModelId();
    selector.selectedImageId = m_state->selectedImageModelId();
    selector.textTitle = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().contentModel(); };
    selector.imageTitle = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().imageModel(); };
    selector.tooltip = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().aiPipeline(); };
    QPointer<LandingGenState> state(m_state);
    // The menu stays open after a choice; the new selector replaces it on a later turn.
    selector.onTextChanged = [this, state](const QString& id) {
        QMetaObject::invokeMethod(this, [state, id] { if (state) state->setSelectedTextModel(id); }, Qt::QueuedConnection);
    };
    selector.onImageChanged = [this, state](const QString& id) {
        QMetaObject::invokeMethod(this, [state, id] { if (state) state->setSelectedImageModel(id); }, Qt::QueuedConnection);
    };
    delete m_models;
    m_models = new DualModelSelector(std::move(selector), m_modelsHolder);
    m_models->setObjectName(QStringLiteral("landingModels"));
    m_modelsHolder->layout()->addWidget(m_models);
}

void LandingComposer::renderGenerate()
{
    const auto& b = generatorTexts(this).buttons();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const bool busy = m_state->isGenerating();
    const double price = busy ? 0 : m_state->price();
    const QString shown = busy ? QStringLiteral("busy") : QString::number(price, 'f', 3);
    m_generate->setEnabled(!busy);
    if (shown == m_generateShown && m_generateLabel)
        return;
    m_generateShown = shown;
    delete m_generateLabel;
    auto* content = new QWidget(m_generate);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(content);
    icon->setPixmap(glyphIcon(icons::rounded(busy ? "progress_activity" : "dashboard_customize"), c.onPrimary, 18)
                        .pixmap(18, 18));
    row->addWidget(icon);
    if (busy) {
        auto* text = new QLabel(b.generating(), content);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(c.onPrimary.name()));
        row->addWidget(text);
    } else {
        const QString currency = dinarSymbol(RootScope::translationsOf(this));
        row->addWidget(new AiGenerateLabelWithPrice(
            {.text = b.generate(), .price = price, .currency = currency, .tone = AiPriceBadgeTone::onFilled, .spacing = 8},
            content));
    }
    m_generate->layout()->addWidget(content);
    m_generateLabel = content;
    m_generate->setMinimumWidth(content->sizeHint().width() + 30);
}

// --- panels

void showLandingTemplatePanel(QWidget* context, LandingGenState* state)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("landingTemplatePanel"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    const auto& templates = landingPageImageTemplates();
    QPointer<LandingGenState> guarded(state);
    QWidget* first = nullptr;
    QWidget* chosen = nullptr;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const QString name = templates[i].name;
        auto self = std::make_shared<QPointer<QWidget>>();
        // On a later turn: closing the panel deletes the tapped card.
        auto pick = [guarded, self, name] {
            QWidget* card = *self;
            if (!card)
                return;
            QMetaObject::invokeMethod(card, [guarded, self, name] {
                if (guarded)
                    guarded->setSelectedTemplateName(name);
                if (*self)
                    if (Route* route = Route::of(*self); route && !route->isCompleted())
                        route->dismiss();
            }, Qt::QueuedConnection);
        };
        auto* card = landingTemplateCard(name, templates[i].previewImageUrl, name == state->selectedTemplateName(),
                                         std::move(pick), context);
        *self = card;
        card->setObjectName(QStringLiteral("landingTemplate_%1").arg(i));
        card->setCursor(Qt::PointingHandCursor);
        layout->addWidget(card, int(i / 2), int(i % 2));
        first = first ? first : card;
        if (name == state->selectedTemplateName())
            chosen = card;
    }
    scroll->setWidget(grid);
    StandardPanelContent::Options frame;
    frame.mode = PanelMode::automatic;
    frame.width = 400;
    openPanel(context, new StandardPanelContent(scroll, frame));
    // No field to type in: the focus goes to the chosen template, else the first.
    if (QWidget* focus = chosen ? chosen : first)
        focus->setFocus(Qt::OtherFocusReason);
}

void showLandingOptionsPanel(QWidget* context, LandingGenState* state)
{
    QPointer<LandingGenState> guarded(state);
    const std::optional<QString> working = state->workingImageModelId();
    if (working)
        state->ensureConfigFor(*working);
    ImageLandingPageGenerationOptionsPanel::Options o;
    o.aspectRatio = state->aspectRatio();
    o.imageModelId = state->selectedImageModelId();
    o.textModelId = state->selectedTextModelId();
    o.outputSize = state->imageSize();
    o.resolution = state->resolution();
    o.imageConfig = state->imageModelConfig();
    o.onAspectRatioChanged = [guarded](ImageAspectRatio r) { if (guarded) guarded->setAspectRatio(r); };
    o.onOutputSizeChanged = [guarded](ImageOutputSize s) { if (guarded) guarded->setImageSize(s); };
    o.onResolutionChanged = [guarded](ImageResolution q) { if (guarded) guarded->setResolution(q); };
    o.onTextModelChanged = [guarded](const QString& id) { if (guarded) guarded->setSelectedTextModel(id); };
    auto* panel = new ImageLandingPageGenerationOptionsPanel(o);
    panel->setObjectName(QStringLiteral("landingOptionsPanel"));
    QPointer<ImageLandingPageGenerationOptionsPanel> shown(panel);
    // A new image model clamps ratio, size and resolution: the panel shows them again.
    o.onImageModelChanged = [guarded, shown](const QString& id) {
        if (!guarded)
            return;
        guarded->setSelectedImageModel(id);
        if (!shown)
            return;
        ImageLandingPageGenerationOptionsPanel::Options next = shown->options();
        next.aspectRatio = guarded->aspectRatio();
        next.imageModelId = guarded->selectedImageModelId();
        next.outputSize = guarded->imageSize();
        next.resolution = guarded->resolution();
        next.imageConfig = guarded->imageModelConfig();
        shown->setOptions(std::move(next));
    };
    ImageLandingPageGenerationOptionsPanel::Options withModel = panel->options();
    withModel.onImageModelChanged = o.onImageModelChanged;
    panel->setOptions(std::move(withModel));
    StandardPanelContent::Options frame;
    frame.mode = PanelMode::automatic;
    frame.width = 460;
    openPanel(context, new StandardPanelContent(panel, frame));
    // No field to type in: the focus goes to the first choice, the layout's ratio.
    if (auto* first = panel->findChild<QWidget*>(QStringLiteral("aspectRatioBox")))
        first->setFocus(Qt::OtherFocusReason);
}

}  // namespace selvo::ui::landing_images
