// The image page run: the settings panel, the start request, following the
// generation record over the user's realtime channel and a 20 s poll, and
// the end of a run (completed, failed or timed out).
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_start.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/image_landing_run.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcImageLanding, "selvo.ui.landingWizard.image")

namespace selvo::ui::landing_wizard {

namespace {

const QString kAnchorName = QStringLiteral("imageLandingGeneration");

// Lets the confirm step find the frame's run through the wizard widget.
class RunAnchor final : public QObject {
public:
    RunAnchor(ImageLandingGeneration* run, QObject* parent) : QObject(parent), run(run) { setObjectName(kAnchorName); }
    ImageLandingGeneration* run;
};

const AIModel* modelOrFirst(const std::vector<AIModel>& models, const std::optional<QString>& id)
{
    if (models.empty())
        return nullptr;
    for (const AIModel& model : models)
        if (id && QString::fromStdString(model.id) == *id)
            return &model;
    return &models.front();
}

Attachment attachmentOf(AttachmentKind kind, std::string value, std::string label)
{
    Attachment attachment;
    attachment.kind = kind;
    attachment.value = std::move(value);
    attachment.label = std::move(label);
    return attachment;
}

}  // namespace

// --- rules

std::vector<Attachment> imageLandingAttachments(const Product& product, const QString& storeLabel,
                                                const std::vector<Attachment>& curated,
                                                const std::vector<Attachment>& composer)
{
    std::vector<Attachment> attachments{attachmentOf(AttachmentKind::store, product.storeId, storeLabel.toStdString()),
                                        attachmentOf(AttachmentKind::product, product.id, product.name)};
    attachments.insert(attachments.end(), curated.begin(), curated.end());
    for (const Attachment& extra : composer) {
        if (extra.kind == AttachmentKind::store || extra.kind == AttachmentKind::product)
            continue;
        const bool alreadySent = extra.kind == AttachmentKind::image
                                 && std::any_of(curated.begin(), curated.end(),
                                                [&extra](const Attachment& image) { return image.value == extra.value; });
        if (!alreadySent)
            attachments.push_back(extra);
    }
    return attachments;
}

QString imageLandingText(const QString& composerText, const QString& pageName)
{
    const QString text = composerText.trimmed();
    return text.isEmpty() ? pageName.trimmed() : text;
}

QString jsonTextForm(const Json& value)
{
    const OrderedJson& v = value.value();
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

std::optional<QString> generatedImageUrlFromJson(const Json& record)
{
    for (const char* key : {"generatedImageUrl", "generated_image_url"}) {
        const QString url = jsonTextForm(record[key]);
        if (!url.isEmpty())
            return url;
    }
    return std::nullopt;
}

QString imageGenerationErrorFromJson(const Json& record, const QString& fallback)
{
    const QString error = jsonTextForm(record["error"]);
    if (!error.isEmpty())
        return error;
    const Json configs = record["configs"];
    if (configs.isObject()) {
        const QString inner = jsonTextForm(configs["error"]);
        if (!inner.isEmpty())
            return inner;
    }
    return fallback;
}

RecordEnd recordEndOf(const Json& record)
{
    const QString status = jsonTextForm(record["status"]);
    if ((status == QLatin1String("completed") || status == QLatin1String("published")) && generatedImageUrlFromJson(record))
        return RecordEnd::completed;
    if (status == QLatin1String("failed"))
        return RecordEnd::failed;
    return RecordEnd::running;
}

bool isRecordOfRun(const Json& record, const QString& generationId)
{
    const Json tags = record["tags"];
    if (!tags.isArray() || generationId.isEmpty())
        return false;
    const auto& list = tags.value();
    const bool tagged = std::any_of(list.begin(), list.end(),
                                    [](const OrderedJson& tag) { return tag.is_string() && tag.get<std::string>() == "image_landing_page"; });
    return tagged && jsonTextForm(record["id"]) == generationId;
}

// --- the run

struct ImageLandingGeneration::Impl {
    Impl(ImageLandingGeneration* owner, WizardContext& w, ImageModelSource m)
        : wizard(&w), models(std::move(m)), widget(w.widget()), anchor(new RunAnchor(owner, w.widget()))
    {
    }
    ~Impl()
    {
        *alive = false;
        pollTimer.reset();
        timeoutTimer.reset();
        endSubscription();
        delete anchor.data();
    }

    [[nodiscard]] WizardState& state() const { return wizard->state(); }
    [[nodiscard]] bool mounted() const { return !widget.isNull(); }
    [[nodiscard]] const auto& wizardTexts() const { return i18n::translationsOf(widget).productLandingPageWizard(); }
    [[nodiscard]] const auto& generatorTexts() const { return i18n::translationsOf(widget).imageLandingPageGen(); }

    void ensureConfigFor(const QString& modelId)
    {
        WizardState& s = state();
        if (!s.imageConfigController)
            s.imageConfigController =
                new ImageModelConfigController(widget, modelId, aspectRatioLabel(s.aspectRatio),
                                               imageOutputSizeValue(s.outputSize), imageResolutionValue(s.resolution),
                                               false, false, widget);
        s.imageConfigController->attachContext(widget);
        if (s.imageConfigController->modelId() != modelId)
            s.imageConfigController->setModelId(modelId);
    }

    void applyModelParams(const QString& modelId)
    {
        WizardState& s = state();
        if (!models.profileFor(modelId, widget).supportsOutputSizeTiers) {
            s.outputSize = ImageOutputSize::k1;
            s.resolution = ImageResolution::low;
        }
        s.aspectRatio = clampLandingPageAspectRatio(s.aspectRatio, modelId, widget);
        ensureConfigFor(modelId);
        s.imageConfigController->setAspectRatioLabel(aspectRatioLabel(s.aspectRatio));
        s.imageConfigController->setImageSize(imageOutputSizeValue(s.outputSize));
        s.imageConfigController->setResolution(imageResolutionValue(s.resolution));
    }

    void fail(const QString& error)
    {
        finishRun();
        WizardState& s = state();
        s.generationState = GenerationState::failed;
        s.generationError = error;
        wizard->rebuild(true);
    }

    void complete(const QString& url)
    {
        finishRun();
        WizardState& s = state();
        s.generationState = GenerationState::completed;
        s.generatedImageUrl = url;
        wizard->rebuild(true);
    }

    // A record of the followed run, from the poll or the channel.
    void applyRecord(const Json& record)
    {
        switch (recordEndOf(record)) {
        case RecordEnd::completed: complete(*generatedImageUrlFromJson(record)); break;
        case RecordEnd::failed: fail(imageGenerationErrorFromJson(record, QStringLiteral("Generation failed"))); break;
        case RecordEnd::running: break;
        }
    }

    QCoro::Task<> start()
    {
        if (starting || !mounted())
            co_return;
        WizardState& s = state();
        if (!s.selectedProduct) {
            fail(wizardTexts().errors().selectProduct());
            co_return;
        }
        s.generationState = GenerationState::generating;
        s.generationError.reset();
        s.imageGenerationId.reset();
        s.generatedImageUrl.reset();
        finishRun();
        wizard->rebuild(true);

        const Product product = *s.selectedProduct;
        QString storeLabel = QString::fromStdString(product.storeId);
        if (auto* stores = ReraviriStoresBloc::of(widget))
            if (const auto& store = stores->state().store; store && store->id == product.storeId)
                storeLabel = QString::fromStdString(store->name);
        std::vector<Attachment> attachments =
            imageLandingAttachments(product, storeLabel, s.curatedImages, s.composerAttachments);
        const QString text = imageLandingText(s.composerDocument ? s.composerDocument->toPlainText() : QString(), s.name);
        if (text.isEmpty()) {
            fail(wizardTexts().errors().enterName());
            co_return;
        }
        const std::vector<AIModel> imageModels = models.imageModels(widget);
        const std::vector<AIModel> textModels = models.textModels(widget);
        if (imageModels.empty() || textModels.empty()) {
            fail(generatorTexts().options().noAiModelsAreAvailableFor());
            co_return;
        }
        const QString imageModel = QString::fromStdString(modelOrFirst(imageModels, s.imageModelId)->id);
        const QString textModel = QString::fromStdString(modelOrFirst(textModels, s.textModelId)->id);

        const std::weak_ptr<bool> guard = alive;
        const QString failedToStart = generatorTexts().errors().failedToStartLandingPageGeneration();
        try {
            const bool tiers = models.profileFor(imageModel, widget).supportsOutputSizeTiers;
            ensureConfigFor(imageModel);
            const QString background = s.imageConfigController->background().value_or(QString()).trimmed();
            ImageLandingPageRequest request;
            request.aspectRatio = aspectRatioLabel(s.aspectRatio);
            request.attachments = std::move(attachments);
            if (!background.isEmpty())
                request.background = background;
            request.imageModel = imageModel;
            if (tiers)
                request.imageSize = imageOutputSizeValue(s.outputSize);
            request.mediaResolution = imageResolutionValue(s.resolution);
            const auto& templates = landingPageImageTemplates();
            if (s.selectedTemplateIndex >= 0 && s.selectedTemplateIndex < int(templates.size()))
                request.templateData = templates[std::size_t(s.selectedTemplateIndex)].toJson();
            request.text = text;
            request.textModel = textModel;
            request.loadProductImage = false;
            request.sectionsCount = s.sectionsCount;

            starting = true;
            auto sending = landing_images::startLandingImageOnce(wizard->calls().images, lostStart, std::move(request));
            const ImageLandingPageResult answer = co_await std::move(sending);
            if (guard.expired())
                co_return;
            starting = false;
            if (!mounted())
                co_return;
            if (!answer.success || !answer.id || answer.id->empty()) {
                fail(actionServerWords(answer.error).value_or(failedToStart));
                co_return;
            }
            const QString id = QString::fromStdString(*answer.id);
            state().imageGenerationId = id;
            wizard->rebuild();
            auto subscribing = subscribe();
            co_await std::move(subscribing);
            if (guard.expired() || !mounted() || state().imageGenerationId != id
                || state().generationState != GenerationState::generating)
                co_return;
            startPolling();
            startTimeout(id);
        } catch (const std::exception&) {
            const Wording why = failureWording(std::current_exception());
            if (guard.expired())
                co_return;
            starting = false;
            if (mounted())
                fail(why.in(i18n::translationsOf(widget)));
        }
    }

    QCoro::Task<> subscribe()
    {
        const std::optional<QString> user = wizard->calls().images->signedInUserId();
        if (!user)
            co_return;
        auto following = follow.follow(QStringLiteral("users/%1/image_generations").arg(*user),
                                       [this](const Json& payload) { onRealtime(payload); });
        // A run that ended while the hub answered needs no channel.
        if (co_await std::move(following)
            && (!mounted() || state().generationState != GenerationState::generating))
            follow.leave();
    }

    void onRealtime(const Json& payload)
    {
        if (!mounted() || !payload.isObject())
            return;
        try {
            const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(payload);
            const std::optional<QString>& id = state().imageGenerationId;
            if (event.data.isObject() && id && isRecordOfRun(event.data, *id))
                applyRecord(event.data);
        } catch (const std::exception&) {
            // Unreadable messages are dropped.
        }
    }

    void endSubscription() { follow.leave(); }

    void startPolling()
    {
        pollTimer = RootScope::clockOf(widget)->start(std::chrono::duration_cast<milliseconds>(kImagePollInterval), true,
                                                       widget, [this] { (void)pollOnce(); });
        (void)pollOnce();
    }

    QCoro::Task<> pollOnce()
    {
        const std::optional<QString> id = state().imageGenerationId;
        if (!id || id->isEmpty() || state().generationState != GenerationState::generating)
            co_return;
        const std::weak_ptr<bool> guard = alive;
        Json record;
        try {
            auto finding = wizard->calls().images->findGeneration(*id);
            record = co_await std::move(finding);
        } catch (const std::exception& error) {
            qCInfo(lcImageLanding) << "poll failed:" << error.what();
            co_return;
        }
        if (guard.expired() || !mounted() || state().imageGenerationId != id)
            co_return;
        applyRecord(record);
    }

    void startTimeout(const QString& id)
    {
        timeoutTimer = RootScope::clockOf(widget)->start(std::chrono::duration_cast<milliseconds>(kImageRunTimeout), false,
                                                          widget, [this, id] {
            WizardState& s = state();
            if (s.imageGenerationId == id && s.generationState == GenerationState::generating)
                fail(wizardTexts().errors().generationTimedOut());
        });
    }

    // The followed run has ended: no more polls, no time-out, no channel.
    void finishRun()
    {
        pollTimer.reset();
        timeoutTimer.reset();
        endSubscription();
    }

    void showOptionsPanel()
    {
        if (!mounted())
            return;
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("imageGenerationOptions"));
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        panelBody = body;
        fillPanel();
        StandardPanelContent::Options frame;
        frame.mode = PanelMode::automatic;
        frame.width = 460;
        openPanel(widget, new StandardPanelContent(body, frame));
    }

    // Builds the panel's settings again from the wizard's state.
    void fillPanel()
    {
        if (!panelBody || !mounted())
            return;
        QLayout* layout = panelBody->layout();
        retireLayoutItems(layout);
        WizardState& s = state();
        const std::vector<AIModel> imageModels = models.imageModels(widget);
        const AIModel* model = modelOrFirst(imageModels, s.imageModelId);
        const std::optional<QString> panelModel =
            model ? std::optional(QString::fromStdString(model->id)) : std::nullopt;
        if (panelModel)
            ensureConfigFor(*panelModel);
        const std::weak_ptr<bool> guard = alive;
        // Each change: the wizard first, then the panel on a later turn (its
        // own control is still handling the event).
        auto changed = [this, guard](const std::function<void(WizardState&)>& apply) {
            if (guard.expired() || !mounted())
                return;
            apply(state());
            wizard->rebuild(true);
            QMetaObject::invokeMethod(panelBody, [this, guard] {
                if (!guard.expired())
                    fillPanel();
            }, Qt::QueuedConnection);
        };
        ImageLandingPageGenerationOptionsPanel::Options o;
        o.aspectRatio = s.aspectRatio;
        o.imageModelId = s.imageModelId;
        o.textModelId = s.textModelId;
        o.outputSize = s.outputSize;
        o.resolution = s.resolution;
        o.imageConfig = s.imageConfigController;
        o.onAspectRatioChanged = [this, changed, panelModel](ImageAspectRatio ratio) {
            changed([this, ratio, panelModel](WizardState& st) {
                st.aspectRatio = ratio;
                if (panelModel) {
                    ensureConfigFor(*panelModel);
                    st.imageConfigController->setAspectRatioLabel(aspectRatioLabel(ratio));
                }
            });
        };
        o.onImageModelChanged = [this, changed](const QString& id) {
            changed([this, id](WizardState& st) {
                st.imageModelId = id;
                applyModelParams(id);
            });
        };
        o.onTextModelChanged = [changed](const QString& id) { changed([id](WizardState& st) { st.textModelId = id; }); };
        o.onOutputSizeChanged = [this, changed, panelModel](ImageOutputSize size) {
            changed([this, size, panelModel](WizardState& st) {
                st.outputSize = size;
                if (panelModel) {
                    ensureConfigFor(*panelModel);
                    st.imageConfigController->setImageSize(imageOutputSizeValue(size));
                }
            });
        };
        o.onResolutionChanged = [this, changed, panelModel](ImageResolution resolution) {
            changed([this, resolution, panelModel](WizardState& st) {
                st.resolution = resolution;
                if (panelModel) {
                    ensureConfigFor(*panelModel);
                    st.imageConfigController->setResolution(imageResolutionValue(resolution));
                }
            });
        };
        auto* settings = new ImageLandingPageGenerationOptionsPanel(std::move(o), panelBody);
        settings->setObjectName(QStringLiteral("imageGenerationOptionsPanel"));
        layout->addWidget(settings);
    }

    WizardContext* wizard;
    ImageModelSource models;
    QPointer<QWidget> widget;
    QPointer<RunAnchor> anchor;
    QPointer<QWidget> panelBody;
    std::unique_ptr<ClockTimer> pollTimer;
    std::unique_ptr<ClockTimer> timeoutTimer;
    bool starting = false;  // a start request is on its way
    ChannelFollow follow;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The last start whose answer was lost: the next one looks for its run first.
    std::shared_ptr<LostGenerationStart> lostStart = std::make_shared<LostGenerationStart>();
};

ImageLandingGeneration::ImageLandingGeneration(WizardContext& wizard)
    : ImageLandingGeneration(wizard, ImageModelSource{})
{
}

ImageLandingGeneration::ImageLandingGeneration(WizardContext& wizard, ImageModelSource models)
    : m_impl(std::make_unique<Impl>(this, wizard, std::move(models)))
{
}

ImageLandingGeneration::~ImageLandingGeneration() = default;

void ImageLandingGeneration::goToGenerateStepAndStart()
{
    m_impl->wizard->goToStep(ProductLandingPageWizardStepId::generate);
    start();
}

void ImageLandingGeneration::start()
{
    (void)m_impl->start();
}

void ImageLandingGeneration::showOptionsPanel()
{
    m_impl->showOptionsPanel();
}

void ImageLandingGeneration::applyModelParams(const QString& modelId)
{
    if (m_impl->mounted())
        m_impl->applyModelParams(modelId);
}

void showImageGenerationOptions(WizardContext& wizard)
{
    for (QObject* child : wizard.widget()->children())
        if (auto* anchor = dynamic_cast<RunAnchor*>(child); anchor && child->objectName() == kAnchorName) {
            anchor->run->showOptionsPanel();
            return;
        }
}

}  // namespace selvo::ui::landing_wizard
