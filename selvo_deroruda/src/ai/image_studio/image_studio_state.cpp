// The studio's state: options, the generate flow, the realtime follow-up,
// history and restore, prompt templates.
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"

#include "selvo/config/app_config.h"
#include "selvo/core/threads.h"
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/image_prompt_templates/image_prompt_template_repository.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_generation.h"
#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/ai/image_studio/studio_export.h"
#include "selvo_deroruda/src/ai/image_studio/studio_loader.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"
#include "selvo_deroruda/src/ai/image_studio/studio_prompt.h"
#include "selvo_deroruda/src/ai/image_studio/throttled_refresh.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "transmit_client/transmit.h"

#include <nlohmann/json.hpp>

#include <QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <set>

Q_LOGGING_CATEGORY(lcImageStudio, "selvo.ui.imageStudio.state")

namespace selvo::ui {

namespace {

constexpr int kTemplatePageSize = 40;

// After a failed read of a run the hub may have missed.
constexpr milliseconds kMissedReadRetry{3000};

// One run's result: its generation, run and picture.
QString studioResultKey(const QString& id, const std::optional<QString>& runId, const QString& url)
{
    return id + QLatin1Char('\n') + runId.value_or(QString()) + QLatin1Char('\n') + url;
}

bool isRunning(const std::optional<QString>& status)
{
    return status == QLatin1String("processing") || status == QLatin1String("pending");
}

// How far a run has gone: waiting, drawing, ended.
int runStage(const std::optional<QString>& status)
{
    switch (studioTaskStatusOf(status)) {
    case StudioTaskStatus::sending:
    case StudioTaskStatus::pending:
        return 0;
    case StudioTaskStatus::processing:
        return 1;
    case StudioTaskStatus::completed:
    case StudioTaskStatus::failed:
        break;
    }
    return 2;
}

}  // namespace

QCoro::Task<ListResponse<ImagePromptTemplate>> StudioTemplateSource::list(std::optional<int> page,
                                                                          std::optional<int> limit, Json params)
{
    OrderedJson merged = params.isObject() ? params.value() : OrderedJson::object();
    if (m_extra && m_extra->isObject())
        for (const auto& [key, value] : m_extra->value().items())
            merged[key] = value;
    auto listing = m_templates->list(page, limit, Json(std::move(merged)));
    co_return co_await std::move(listing);
}

struct ImageStudioState::Impl {
    std::unique_ptr<ImageGenerationRepository> generationsSource;
    std::unique_ptr<StudioGenerationsController> generations;
    std::unique_ptr<StudioTemplateSource> templateSource;
    std::unique_ptr<StudioTemplatesController> templates;
    std::unique_ptr<ThrottledRefresh> refresh;
    ChannelFollow follow;
    // The generate request of the session on screen; leaving the session
    // (a new one, the image cleared, another generation opened) ends it.
    RequestScope submission;
    // The picture being loaded by its address as the source; a newer source
    // (a file, another picture, a session left) ends it.
    RequestScope sourceLoad;
    // Records of the channel may have been sent while it was not held (before
    // the follow joined, while the hub was away): the run is read once it is.
    bool missed = true;
    bool held = false;  // the hub holds the channel on its current stream
    // The run and stage of the last record the hub brought, by generation: a
    // read answered after it with an earlier stage of that run is older.
    struct HubSeen {
        std::optional<QString> runId;
        int stage = 0;
    };
    QHash<QString, HubSeen> hubSeen;
    // The last run of a generation whose answer was lost: the next one looks for it first.
    std::shared_ptr<LostWrite<RerunWrite>> lostRerun = std::make_shared<LostWrite<RerunWrite>>();
    // The same for the first run of a generation, looked for among the user's generations.
    std::shared_ptr<LostGenerationStart> lostStart = std::make_shared<LostGenerationStart>();
};

ImageStudioState::ImageStudioState(QWidget* context, Options options, QObject* parent)
    : QObject(parent), m_context(context), m_options(std::move(options)), m_impl(std::make_unique<Impl>()),
      m_prompt(new QTextDocument(this))
{
}

ImageStudioState::~ImageStudioState()
{
    m_impl->follow.leave();  // before the members its handler reads
}

void ImageStudioState::start()
{
    initRealtime();
    const QString id = m_options.generationId.value_or(QString()).trimmed();
    if (!id.isEmpty()) {
        // After the first frame, so the loader has a window to stand in.
        QMetaObject::invokeMethod(this, [this, id] {
            if (mounted())
                openGenerationById(id);
        }, Qt::QueuedConnection);
        return;
    }
    if (m_options.initialImageBytes && !m_options.initialImageBytes->isEmpty()) {
        m_sourceImageBytes = m_options.initialImageBytes;
        m_sourceImageUrl.reset();
        m_generatedImageUrl.reset();
        m_isEditing = true;
        m_mode = StudioMode::edit;
        m_isGenerating = false;
        m_currentGenerationId.reset();
        m_currentRunId.reset();
        m_currentGenerationStatus.reset();
        emitChanged();
    }
}

// --- controllers

StudioGenerationsController* ImageStudioState::generationsController()
{
    if (!m_impl->generations) {
        m_impl->generationsSource = std::make_unique<ImageGenerationRepository>(m_options.calls->generations());
        m_impl->generations = std::make_unique<StudioGenerationsController>(*m_impl->generationsSource);
    }
    return m_impl->generations.get();
}

StudioTemplatesController* ImageStudioState::templatesController()
{
    if (!m_impl->templates) {
        m_impl->templateSource = std::make_unique<StudioTemplateSource>(m_options.calls->templates(), &m_promptTemplateParams);
        m_impl->templates = std::make_unique<StudioTemplatesController>(*m_impl->templateSource);
        m_impl->templates->setLimit(kTemplatePageSize);
    }
    return m_impl->templates.get();
}

// --- options

void ImageStudioState::setAttachments(std::vector<Attachment> attachments)
{
    m_attachments = std::move(attachments);
    emitChanged();
}

void ImageStudioState::setOption(const std::function<void()>& store,
                                 const std::function<void(ImageModelConfigController&)>& push)
{
    store();
    if (m_imageModelCfg)
        push(*m_imageModelCfg);
    emitChanged();
}

void ImageStudioState::setAspectRatio(ImageAspectRatio ratio)
{
    setOption([&] { m_aspectRatio = ratio; }, [&](auto& cfg) { cfg.setAspectRatioLabel(aspectRatioLabel(ratio)); });
}

void ImageStudioState::setImageSize(ImageOutputSize size)
{
    setOption([&] { m_imageSize = size; }, [&](auto& cfg) { cfg.setImageSize(imageOutputSizeValue(size)); });
}

void ImageStudioState::setResolution(ImageResolution resolution)
{
    setOption([&] { m_resolution = resolution; },
              [&](auto& cfg) { cfg.setResolution(imageResolutionValue(resolution)); });
}

void ImageStudioState::setGoogleSearch(bool on)
{
    // Image search needs web search: switching it off turns both off.
    setOption(
        [&] {
            m_googleSearch = on;
            if (!on)
                m_imageSearch = false;
        },
        [&](auto& cfg) { cfg.setGoogleSearch(on); });
}

void ImageStudioState::setImageSearch(bool on)
{
    setOption([&] { m_imageSearch = on; }, [&](auto& cfg) { cfg.setImageSearch(on); });
}

void ImageStudioState::setSelectedModelId(std::optional<QString> modelId)
{
    m_selectedModelId = std::move(modelId);
    emitChanged();
}

void ImageStudioState::makeImageModelConfig(const QString& modelId)
{
    if (!m_imageModelCfg)
        m_imageModelCfg = new ImageModelConfigController(m_context, modelId, aspectRatioLabel(m_aspectRatio),
                                                         imageOutputSizeValue(m_imageSize),
                                                         imageResolutionValue(m_resolution), m_googleSearch,
                                                         m_imageSearch, this);
    m_imageModelCfg->attachContext(m_context);
}

ImageModelConfigController* ImageStudioState::ensureImageModelConfig()
{
    if (!mounted())
        return m_imageModelCfg;
    const std::vector<AIModel> models = unifiedImageModels(m_context);
    if (models.empty())
        return m_imageModelCfg;
    const QString modelId = m_selectedModelId.value_or(QString::fromStdString(models.front().id));
    makeImageModelConfig(modelId);
    if (m_imageModelCfg->modelId() != modelId) {
        m_imageModelCfg->setModelId(modelId);
        pullUiFromImageModelConfig();
    }
    return m_imageModelCfg;
}

void ImageStudioState::clampOptionsForModel(const QString& modelId)
{
    if (!mounted())
        return;
    makeImageModelConfig(modelId);
    m_imageModelCfg->setModelId(modelId);
    pullUiFromImageModelConfig();
}

void ImageStudioState::pullUiFromImageModelConfig()
{
    if (!m_imageModelCfg)
        return;
    m_aspectRatio = aspectRatioFromLabel(m_imageModelCfg->aspectRatioLabel()).value_or(ImageAspectRatio::square);
    m_imageSize = imageOutputSizeFromValue(m_imageModelCfg->imageSize()).value_or(ImageOutputSize::k2);
    m_resolution = imageResolutionFromValue(m_imageModelCfg->resolution()).value_or(ImageResolution::high);
    m_googleSearch = m_imageModelCfg->googleSearch();
    m_imageSearch = m_imageModelCfg->imageSearch();
    emitChanged();
}

std::vector<ImageAspectRatio> ImageStudioState::aspectRatiosForSelectedModel()
{
    std::vector<ImageAspectRatio> out;
    std::set<QString> allowed;
    const QString modelId = m_selectedModelId.value_or(QString());
    const ConfigProvider* config = mounted() ? ConfigProvider::of(m_context) : nullptr;
    const std::shared_ptr<const AppConfig> appConfig = config ? config->config() : nullptr;
    const ImageGenCaps caps =
        resolveImageGenCaps(catalogRowForModelId(appConfig ? appConfig->models : std::nullopt, modelId.toStdString()),
                            modelId.toStdString());
    for (const std::string& ratio : caps.aspectRatios)
        allowed.insert(QString::fromStdString(ratio));
    const std::set<QString> hidden = imageModelGenerationProfileFor(m_selectedModelId, m_context).studioHiddenAspectRatios;
    for (ImageAspectRatio ratio : kImageAspectRatios) {
        const QString label = aspectRatioLabel(ratio);
        if (ratio == ImageAspectRatio::auto_ || (allowed.count(label) && !hidden.count(label)))
            out.push_back(ratio);
    }
    return out;
}

// --- source picture

void ImageStudioState::setSourceImage(QByteArray bytes)
{
    m_impl->sourceLoad.cancel();
    m_sourceImageBytes = std::move(bytes);
    m_sourceImageUrl.reset();
    m_isEditing = true;
    m_mode = StudioMode::edit;
    emitChanged();
}

void ImageStudioState::loadDroppedFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showError(texts().g().labelled(texts().app().aiImageStudio().errors().failedToLoadImage(), file.errorString()));
        return;
    }
    setSourceImage(std::move(bytes));
}

QCoro::Task<> ImageStudioState::pickImageFromLibrary()
{
    if (!mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    MediaPickerOptions options;
    options.allowMultiSelect = false;
    options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif")};
    auto picking = showMediaPicker(m_context, QStringLiteral("/ai"), options);
    const std::optional<std::vector<FileObject>> files = co_await std::move(picking);
    if (!guard || !mounted() || !files || files->empty())
        co_return;
    auto loading = loadImageFromUrl(QString::fromStdString(files->front().url()));
    co_await std::move(loading);
}

QCoro::Task<> ImageStudioState::loadImageFromUrl(QString url)
{
    QPointer<ImageStudioState> guard(this);
    const ScopedRequest loading = m_impl->sourceLoad.start();
    std::optional<QByteArray> bytes;
    try {
        auto fetching = fetchGeneratedImage(url);
        bytes = co_await std::move(fetching);
    } catch (const std::exception&) {
        if (guard && mounted() && loading)
            showError([why = failureWording(std::current_exception())](const i18n::Translations& t) {
                return t.g().labelled(t.app().aiImageStudio().errors().failedToLoadImage(), why.in(t));
            });
        co_return;
    }
    if (!guard || !mounted() || !loading)
        co_return;
    if (!bytes) {  // refused, not found, too slow or too large: the picture stays as it was
        showError([](const i18n::Translations& t) { return t.app().aiImageStudio().errors().failedToLoadImage(); });
        co_return;
    }
    m_sourceImageBytes = std::move(bytes);
    m_sourceImageUrl = url;
    m_isEditing = true;
    m_mode = StudioMode::edit;
    emitChanged();
}

QCoro::Task<> ImageStudioState::openImageEditor()
{
    if (!mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    const std::optional<QByteArray> bytes = m_sourceImageBytes;
    const std::optional<QString> url = m_generatedImageUrl ? m_generatedImageUrl : m_sourceImageUrl;
    ImageEditor* editor = ImageEditor::of(m_context);
    if ((!bytes || bytes->isEmpty()) && !url) {
        showError([](const i18n::Translations& t) {
            return t.app().aiImageStudio().errors().noImageToEdit();
        });
        co_return;
    }
    if (!editor) {
        showError([](const i18n::Translations& t) {
            return t.app().aiImageStudio().errors().failedToOpenImageEditor();
        });
        co_return;
    }
    auto editing = bytes && !bytes->isEmpty() ? editor->editBytes(m_context, *bytes, {}) : editor->edit(m_context, *url, {});
    const std::optional<QByteArray> edited = co_await std::move(editing);
    if (!guard || !mounted() || !edited || edited->isEmpty())
        co_return;
    m_sourceImageBytes = edited;
    m_generatedImageUrl.reset();
    m_isEditing = true;
    emitChanged();
    showSuccess([](const i18n::Translations& t) {
        return t.app().aiImageStudio().success().editsSavedYouCanContinueEditing();
    });
}

void ImageStudioState::leaveSession()
{
    m_impl->submission.cancel();
    m_impl->sourceLoad.cancel();
    m_isSubmitting = false;
}

void ImageStudioState::startNewGeneration()
{
    leaveSession();
    m_sourceImageBytes.reset();
    m_sourceImageUrl.reset();
    m_generatedImageUrl.reset();
    m_isEditing = false;
    m_mode = StudioMode::generate;
    m_isGenerating = false;
    m_currentGenerationId.reset();
    m_currentRunId.reset();
    m_prompt->clear();
    m_selectedTemplate.reset();
    m_templateProps = Json::object();
    m_attachments.clear();
    m_aspectRatio = ImageAspectRatio::square;
    emitChanged();
}

void ImageStudioState::clearImage()
{
    leaveSession();
    m_sourceImageBytes.reset();
    m_sourceImageUrl.reset();
    m_generatedImageUrl.reset();
    m_isEditing = false;
    m_mode = StudioMode::generate;
    m_isGenerating = false;
    m_currentGenerationId.reset();
    m_currentRunId.reset();
    m_selectedTemplate.reset();
    m_templateProps = Json::object();
    emitChanged();
}

// --- snack bars and texts

const i18n::Translations& ImageStudioState::texts() const
{
    return RootScope::translationsOf(mounted() ? m_context : nullptr);
}

void ImageStudioState::showError(const Wording& text)
{
    if (mounted())
        showErrorSnackBar(m_context, text);
}

void ImageStudioState::showSuccess(const Wording& text)
{
    if (mounted())
        showSuccessSnackBar(m_context, text);
}

// --- templates

void ImageStudioState::applyTemplate(const ImagePromptTemplate& chosen)
{
    m_selectedTemplate = chosen;
    m_templateProps = templateValuesWithDefaults(chosen.props.json(), chosen.propsSchema.json());
    emitChanged();
}

void ImageStudioState::clearTemplate()
{
    m_selectedTemplate.reset();
    m_templateProps = Json::object();
    emitChanged();
}

void ImageStudioState::setTemplateProp(const QString& key, const Json& value)
{
    m_templateProps = m_templateProps.with(key.toStdString(), value);
    emitChanged();
}

void ImageStudioState::chooseTemplateTag(std::optional<QString> tag)
{
    m_selectedTemplateTag = std::move(tag);
    OrderedJson params = m_promptTemplateParams.value();
    if (m_selectedTemplateTag)
        params["tags"] = m_selectedTemplateTag->toStdString();
    else
        params.erase("tags");
    m_promptTemplateParams = Json(std::move(params));
    templatesController()->startRefresh();
    emitChanged();
}

QString ImageStudioState::renderSelectedTemplatePrompt() const
{
    if (!m_selectedTemplate || !mounted())
        return {};
    return renderTemplatePrompt(QString::fromStdString(m_selectedTemplate->prompt),
                                m_selectedTemplate->propsSchema.json(), m_templateProps,
                                i18n::translationsOf(m_context).imagePromptWizard().templateVariables());
}

QString ImageStudioState::effectivePromptText() const
{
    return effectivePrompt(renderSelectedTemplatePrompt(), m_prompt->toPlainText().trimmed());
}

// --- the primary action

QString ImageStudioState::primaryActionText() const
{
    if (!mounted())
        return {};
    const auto& b = i18n::translationsOf(m_context).app().aiImageStudio().buttons();
    if (isBusy())
        return b.processing();
    return m_isEditing ? b.apply() : b.generate();
}

double ImageStudioState::estimateUserCostDzd(const QString& modelId)
{
    ImageModelConfigController* cfg = ensureImageModelConfig();
    const double addons = cfg ? cfg->addonEstimateDzd() : 0;
    const AiCalculator calculator = aiCalculatorFor(m_context);
    int billable = 0;
    for (const Attachment& a : m_attachments)
        if (!QString::fromStdString(a.value).trimmed().isEmpty()
            && (a.kind == AttachmentKind::store || a.kind == AttachmentKind::product || a.kind == AttachmentKind::audio))
            ++billable;
    return estimateImageGenerationUserCostDzd(m_context, calculator, billable, imageOutputSizeValue(m_imageSize),
                                              imageResolutionValue(m_resolution), modelId,
                                              referenceImageCount(m_attachments), addons);
}

std::optional<double> ImageStudioState::primaryActionPrice()
{
    if (isBusy() || !mounted() || !m_selectedModelId)
        return std::nullopt;
    for (const AIModel& model : unifiedImageModels(m_context))
        if (QString::fromStdString(model.id) == *m_selectedModelId)
            return estimateUserCostDzd(*m_selectedModelId);
    return std::nullopt;
}

QString ImageStudioState::primaryActionTooltip()
{
    const QString text = primaryActionText();
    const std::optional<double> price = primaryActionPrice();
    if (!price)
        return text;
    return text + QStringLiteral(" · ") + dinarsText(*price, i18n::translationsOf(m_context));
}

QCoro::Task<> ImageStudioState::generate()
{
    if (m_isSubmitting || !mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    const QString prompt = effectivePromptText();
    if (prompt.isEmpty() && !m_sourceImageBytes && m_attachments.empty()) {
        showError([](const i18n::Translations& t) {
            return t.app().aiImageStudio().errors().enterPromptOrSelectImageTo();
        });
        co_return;
    }
    std::optional<QString> target = m_currentGenerationId;
    if (target && isGenerationIdBusy(m_tasks, *target))
        target.reset();
    const QString localId = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
    m_tasks.push_back(StudioTask{localId, target, std::nullopt, StudioTaskStatus::sending});
    m_isSubmitting = true;
    const ScopedRequest submission = m_impl->submission.start();
    emitChanged();

    const auto taskIndex = [this, &localId] {
        for (std::size_t i = 0; i < m_tasks.size(); ++i)
            if (m_tasks[i].localId == localId)
                return int(i);
        return -1;
    };
    try {
        ImageGenerationRequest request;
        const std::vector<Attachment> attachments = attachmentsToSend(m_attachments);
        if (!attachments.empty())
            request.attachments = attachments;
        std::optional<QSize> sourceSize;
        if (m_aspectRatio == ImageAspectRatio::auto_ && m_sourceImageBytes) {
            const QByteArray copy = *m_sourceImageBytes;
            QFuture<std::optional<QSize>> reading = QtConcurrent::run(workerPool(), [copy] { return decodeImageDimensions(copy); });
            sourceSize = co_await reading;
            if (!guard || !mounted())
                co_return;
            if (!submission) {
                // The session was left before anything was sent.
                if (const int i = taskIndex(); i >= 0)
                    m_tasks.erase(m_tasks.begin() + i);
                emitChanged();
                co_return;
            }
        }
        request.aspectRatio = aspectRatioToSend(m_aspectRatio, sourceSize);
        const ImageModelGenerationProfile profile = imageModelGenerationProfileFor(m_selectedModelId, m_context);
        Json extras = Json::object();
        if (ImageModelConfigController* cfg = ensureImageModelConfig()) {
            cfg->setAspectRatioLabel(request.aspectRatio);
            extras = cfg->buildGenerateExtras();
        }
        request.imageBytes = m_sourceImageBytes;
        if (profile.supportsOutputSizeTiers)
            request.imageSize = imageOutputSizeValue(m_imageSize);
        if (!prompt.isEmpty())
            request.prompt = prompt;
        request.resolution = imageResolutionValue(m_resolution);
        if (target)
            request.id = target;
        request.model = m_selectedModelId;
        if (profile.showGoogleGroundingUi) {
            request.googleSearch = m_googleSearch;
            request.imageSearch = m_googleSearch && m_imageSearch;
        }
        request.background = jsonMemberText(extras, "background");
        request.quality = jsonMemberText(extras, "quality");
        request.outputFormat = jsonMemberText(extras, "outputFormat");

        // A run whose answer was lost may have started and spent its credits: the next one looks first.
        const ImageStudioCallsRef calls = m_options.calls;
        auto start = [calls, request] { return calls->generateImage(request); };
        auto sending = target ? rerunGenerationOnce(calls->findGeneration, m_impl->lostRerun,
                                                    RerunWrite{.id = *target, .before = m_currentRunId,
                                                               .holds = imageRunHolds(request)},
                                                    start)
                              : startImageGenerationOnce(calls->listGenerations, m_impl->lostStart, request, start);
        const Json answer = co_await std::move(sending);
        if (!guard || !mounted())
            co_return;
        const std::optional<QString> id = jsonMemberText(answer, "id");
        const std::optional<QString> status = jsonMemberText(answer, "status");
        const Json configs = answer["configs"];
        const std::optional<QString> runId = jsonMemberText(configs, "runId");
        if (const int i = taskIndex(); i >= 0) {
            StudioTask& task = m_tasks[std::size_t(i)];
            task.id = id;
            task.runId = runId;
            task.status = studioTaskStatusOf(status);
        }
        if (!submission) {
            // The session it was sent from was left: its run is a task of the
            // list, not what the screen now shows.
            emitChanged();
            co_return;
        }
        if (id)
            m_currentGenerationId = id;
        m_currentRunId = runId;
        m_isGenerating = isRunning(status);
        emitChanged();
        showSuccess([](const i18n::Translations& t) { return t.app().aiImageStudio().success().requestSent(); });
    } catch (...) {
        const Wording message = generateFailureWording(std::current_exception());
        if (guard && mounted()) {
            if (const int i = taskIndex(); i >= 0)
                m_tasks[std::size_t(i)].status = StudioTaskStatus::failed;
            showError(message);
        }
    }
    if (!guard || !mounted() || !submission)
        co_return;
    m_isSubmitting = false;
    emitChanged();
    catchUp();
}

// --- realtime

QCoro::Task<> ImageStudioState::initRealtime()
{
    const std::optional<std::string> userId = m_options.calls->signedInUserId();
    transmit::Transmit* const realtimeHub = m_options.calls->hub();
    if (!userId || !realtimeHub)
        co_return;
    const QString channel = QStringLiteral("users/%1/image_generations").arg(QString::fromStdString(*userId));
    m_realtimeChannel = channel;
    transmit::Transmit& hub = *realtimeHub;
    connect(&hub, &transmit::Transmit::statusChanged, this, [this](transmit::TransmitStatus status) {
        if (status == transmit::TransmitStatus::disconnected || status == transmit::TransmitStatus::reconnecting) {
            m_impl->missed = true;
            m_impl->held = false;
        }
    });
    connect(&hub, &transmit::Transmit::channelRegistered, this, [this, channel](const QString& registered) {
        if (registered != channel)
            return;
        m_impl->held = true;
        catchUp();
    });
    auto following = m_impl->follow.follow(channel, [this](const Json& payload) { onRealtimePayload(payload); });
    if (!co_await std::move(following))
        co_return;  // not joined, or this state went meanwhile
    if (!mounted()) {
        m_impl->follow.leave();  // the screen went while the hub answered
        co_return;
    }
    // Shared with another owner, the channel was held already.
    if (const transmit::Transmit* now = m_options.calls->hub(); now && now->status() == transmit::TransmitStatus::connected)
        m_impl->held = true;
    catchUp();
}

void ImageStudioState::onRealtimePayload(const Json& payload)
{
    if (!mounted() || !payload.isObject())
        return;
    try {
        const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(payload);
        if (event.data.isObject())
            applyRecord(event.data);
    } catch (const std::exception& error) {
        qCDebug(lcImageStudio) << "realtime message dropped:" << error.what();
    }
}

void ImageStudioState::catchUp()
{
    // A run still being sent is caught up once its answer is in.
    if (!m_impl->missed || !m_impl->held || !m_impl->follow.isFollowing() || m_isSubmitting || !mounted())
        return;
    m_impl->missed = false;
    if (m_isGenerating && m_currentGenerationId)
        readGenerationOnce(*m_currentGenerationId);
}

QCoro::Task<> ImageStudioState::readGenerationOnce(QString id)
{
    if (m_reading || !isOpenableGenerationId(id))
        co_return;
    QPointer<ImageStudioState> guard(this);
    m_reading = true;
    Json record;
    bool read = false;
    try {
        auto finding = m_options.calls->findGeneration(id);
        record = co_await std::move(finding);
        read = true;
    } catch (const std::exception& error) {
        qCWarning(lcImageStudio) << "reading the generation failed:" << error.what();
    }
    if (!guard)
        co_return;
    m_reading = false;
    if (!mounted())
        co_return;
    if (read) {
        if (record.isObject())
            applyFetchedRecord(record);
        co_return;
    }
    // What the hub missed is still owed: read again a little later, unless a
    // record or a read meanwhile settles it.
    m_impl->missed = true;
    co_await ClockDelay{RootScope::clockOf(m_context), kMissedReadRetry, this};
    if (guard && mounted())
        catchUp();
}

void ImageStudioState::applyRecord(const Json& record)
{
    applyRecordFrom(record, false);
}

void ImageStudioState::applyFetchedRecord(const Json& record)
{
    applyRecordFrom(record, true);
}

void ImageStudioState::applyRecordFrom(const Json& record, bool fetched)
{
    const std::optional<QString> id = jsonMemberText(record, "id");
    if (!id || !mounted())
        return;
    const std::optional<QString> status = jsonMemberText(record, "status");
    const Json configs = record["configs"].isObject() ? record["configs"] : Json::object();
    const std::optional<QString> runId = jsonMemberText(configs, "runId");
    if (!fetched) {
        m_impl->hubSeen[*id] = {runId, runStage(status)};
    } else if (const auto seen = m_impl->hubSeen.constFind(*id);
               seen != m_impl->hubSeen.cend() && seen->runId == runId && runStage(status) < seen->stage) {
        return;  // read before the hub's newer record of the run arrived
    }
    // While a run's answer is on its way its records name a run not known
    // yet: the run is read once the answer is in.
    if (!fetched && m_isSubmitting)
        m_impl->missed = true;
    if (!fetched) {
        (void)generationsController();
        if (!m_impl->refresh)
            m_impl->refresh = std::make_unique<ThrottledRefresh>(RootScope::clockOf(m_context), [this] {
                return m_impl->generations->refresh();
            });
        m_impl->refresh->request();
    }
    if (id == m_currentGenerationId)
        m_currentGenerationStatus = status;
    bool changedNow = m_history.merge(record["generations"], texts().app().aiImageStudio().sidebar().generateEntry());
    if (const int i = findStudioTask(m_tasks, *id, runId); i >= 0) {
        m_tasks[std::size_t(i)].status = studioTaskStatusOf(status);
        changedNow = true;
    }
    const bool current = id == m_currentGenerationId && (!runId || runId == m_currentRunId);
    if (current && isRunning(status)) {
        m_isGenerating = true;
        emitChanged();
        return;
    }
    if (current && status == QLatin1String("failed")) {
        m_isGenerating = false;
        emitChanged();
        const QString error = jsonMemberText(configs, "error").value_or(QString());
        if (error.isEmpty())
            showError([](const i18n::Translations& t) {
                return t.app().aiImageStudio().errors().failedToGenerateImage();
            });
        else
            showError(error);
        return;
    }
    if (!current || (status != QLatin1String("completed") && status != QLatin1String("published"))) {
        if (changedNow)
            emitChanged();
        return;
    }
    const QString url = jsonMemberText(record, "generatedImageUrl").value_or(QString());
    if (!url.isEmpty() && m_announcedResult == studioResultKey(*id, runId, url)) {
        // The same run's picture again (its publish or unpublish, a repeated
        // event): the status may have changed, the result was shown already.
        emitChanged();
        return;
    }
    if (url.isEmpty()) {
        if (changedNow)
            emitChanged();
        // A completed run without its picture: read the record once; still
        // none ends the run as failed rather than leaving it spinning.
        if (!fetched) {
            readGenerationOnce(*id);
        } else {
            m_isGenerating = false;
            emitChanged();
            showError([](const i18n::Translations& t) {
                return t.app().aiImageStudio().errors().failedToGenerateImage();
            });
        }
        return;
    }
    m_generatedImageUrl = url;
    m_announcedResult = studioResultKey(*id, runId, url);
    // The next run edits this result, never the picture before it.
    m_sourceImageBytes.reset();
    m_sourceImageUrl.reset();
    m_isEditing = true;
    m_mode = StudioMode::edit;
    m_isGenerating = false;
    pointToLatest(record);
    emitChanged();
    loadGeneratedImageBytes();
    showSuccess([](const i18n::Translations& t) {
        return t.app().aiImageStudio().success().imageGeneratedSuccessfully();
    });
}

// --- history

void ImageStudioState::pointToLatest(const Json& record)
{
    m_history.pointToLatest(record);
}

QCoro::Task<> ImageStudioState::loadGeneratedImageBytes()
{
    if (!m_generatedImageUrl)
        co_return;
    QPointer<ImageStudioState> guard(this);
    const QString url = *m_generatedImageUrl;
    std::optional<QByteArray> bytes;
    try {
        auto fetching = fetchGeneratedImage(url);
        bytes = co_await std::move(fetching);
    } catch (const std::exception& error) {
        qCWarning(lcImageStudio).noquote() << "Error loading generated image: " + QString::fromUtf8(error.what());
        co_return;
    }
    // A late answer for a picture no longer shown is dropped.
    if (!guard || !mounted() || !bytes || m_generatedImageUrl != url)
        co_return;
    m_sourceImageBytes = std::move(bytes);
    m_sourceImageUrl = url;
    if (m_mode == StudioMode::edit)
        m_isEditing = true;
    emitChanged();
}

void ImageStudioState::restoreEntry(int index)
{
    const auto& entries = m_history.entries();
    if (index < 0 || index >= int(entries.size()))
        return;
    const StudioHistoryEntry entry = entries[std::size_t(index)];
    m_impl->sourceLoad.cancel();
    m_history.setPointer(index);
    m_generatedImageUrl = entry.generatedImageUrl;
    m_sourceImageUrl = entry.generatedImageUrl;
    m_sourceImageBytes.reset();
    m_isEditing = true;
    m_mode = StudioMode::edit;
    m_prompt->setPlainText(entry.prompt);
    m_aspectRatio = entry.aspectRatio;
    m_resolution = entry.resolution;
    m_selectedModelId = entry.model;
    m_selectedTemplate.reset();
    m_templateProps = Json::object();
    m_attachments = StudioHistory::refsToAttachments(entry);
    emitChanged();
    loadGeneratedImageBytes();
}

void ImageStudioState::undo()
{
    if (m_history.canUndo())
        restoreEntry(m_history.pointer() - 1);
}

QCoro::Task<> ImageStudioState::openGenerationById(QString id)
{
    id = id.trimmed();
    if (!isOpenableGenerationId(id)) {
        qCWarning(lcImageStudio) << "not a generation id:" << id;
        co_return;
    }
    QPointer<ImageStudioState> guard(this);
    try {
        auto opening = withBlockingLoader([this, guard, id]() -> QCoro::Task<> {
            auto pending = m_options.calls->findGeneration(id);
            const Json record = co_await std::move(pending);
            if (!guard || !mounted())
                co_return;
            leaveSession();
            m_currentGenerationId = id;
            m_currentRunId.reset();
            m_currentGenerationStatus = jsonMemberText(record, "status");
            m_isGenerating = isRunning(m_currentGenerationStatus);
            if (const auto url = jsonMemberText(record, "generatedImageUrl"); url && !url->isEmpty())
                m_announcedResult = studioResultKey(
                    id, jsonMemberText(record["configs"].isObject() ? record["configs"] : Json::object(), "runId"), *url);
            m_history.merge(record["generations"], texts().app().aiImageStudio().sidebar().generateEntry());
            pointToLatest(record);
            emitChanged();
            const int pointer = m_history.pointer();
            if (pointer >= 0 && pointer < int(m_history.entries().size()))
                restoreEntry(pointer);
        });
        co_await std::move(opening);
    } catch (const std::exception& error) {
        qCWarning(lcImageStudio) << "opening generation" << id << "failed:" << error.what();
    }
}

QCoro::Task<> ImageStudioState::openHistoryImage(QString generationId, QString imageId)
{
    QPointer<ImageStudioState> guard(this);
    auto opening = openGenerationById(generationId);
    co_await std::move(opening);
    if (!guard || !mounted())
        co_return;
    const auto& entries = m_history.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == imageId) {
            restoreEntry(int(i));
            co_return;
        }
}

QCoro::Task<> ImageStudioState::withBlockingLoader(std::function<QCoro::Task<>()> action)
{
    if (!mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    BlockingLoader loader(m_context);
    m_loaderShown = true;
    emitChanged();
    std::exception_ptr failure;
    try {
        auto running = action();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    loader.close();
    if (guard) {
        m_loaderShown = false;
        emitChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace selvo::ui
