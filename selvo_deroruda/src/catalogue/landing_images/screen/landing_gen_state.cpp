#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"

#include "selvo/image_generations/image_generations_repository.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo/realtime/subscription.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_wallet.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_templates.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QLoggingCategory>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLandingGen, "selvo.ui.landingImages.generator")

namespace selvo::ui::landing_images {

namespace {

using std::chrono::milliseconds;

QString modelIdOrFirst(const std::vector<AIModel>& models, const std::optional<QString>& id)
{
    for (const AIModel& model : models)
        if (id && QString::fromStdString(model.id) == *id)
            return *id;
    return QString::fromStdString(models.front().id);
}

bool taggedLandingPage(const Json& record)
{
    const Json tags = record["tags"];
    if (!tags.isArray())
        return false;
    const auto& list = tags.value();
    return std::any_of(list.begin(), list.end(), [](const OrderedJson& tag) {
        return tag.is_string() && tag.get<std::string>() == "image_landing_page";
    });
}

}  // namespace

LandingGenState::LandingGenState(QWidget* context, LandingGenInputs inputs, LandingImageCallsRef calls, QObject* parent)
    : QObject(parent), m_context(context), m_calls(std::move(calls)), m_brief(new QTextDocument(this))
{
    if (inputs.initialText)
        m_brief->setPlainText(*inputs.initialText);
    m_attachments = initialLandingAttachments(inputs);
    connect(m_brief, &QTextDocument::contentsChanged, this, &LandingGenState::changed);
    auto following = followRealtime();
    (void)following;
}

LandingGenState::~LandingGenState()
{
    m_ticker.reset();
    m_startTimeout.reset();
    // The channel stays subscribed for the next screen; only this handler goes.
    if (m_removeHandler)
        std::exchange(m_removeHandler, {})();
}

void LandingGenState::setAttachments(std::vector<Attachment> attachments)
{
    if (attachments == m_attachments)
        return;
    m_attachments = std::move(attachments);
    emit changed();
}

void LandingGenState::removeTask(const QString& id)
{
    const auto before = m_tasks.size();
    std::erase_if(m_tasks, [&](const LandingRunRecord& r) { return r.id == id; });
    if (m_tasks.size() != before)
        emit changed();
}

void LandingGenState::setSelectedTemplateName(const QString& name)
{
    if (name == m_selectedTemplateName)
        return;
    m_selectedTemplateName = name;
    emit changed();
}

void LandingGenState::chooseFirstModels()
{
    const std::vector<AIModel> images = unifiedImageModels(m_context);
    const std::vector<AIModel> texts = unifiedTextModels(m_context);
    if (images.empty() || texts.empty())
        return;
    if (!m_imageModelId)
        m_imageModelId = QString::fromStdString(images.front().id);
    if (!m_textModelId)
        m_textModelId = QString::fromStdString(texts.front().id);
    applyLandingPageImageModelParams(*m_imageModelId);
}

void LandingGenState::applyLandingPageImageModelParams(const QString& modelId)
{
    const bool tiers = imageModelGenerationProfileFor(modelId, m_context).supportsOutputSizeTiers;
    if (!tiers) {
        m_imageSize = ImageOutputSize::k1;
        m_resolution = ImageResolution::low;
    }
    m_aspectRatio = clampLandingPageAspectRatio(m_aspectRatio, modelId, m_context);
    ImageModelConfigController* config = ensureConfigFor(modelId);
    // What the form shows is what a start sends: only tiers the model offers.
    const ImageGenCaps caps = config->caps();
    if (tiers)
        m_imageSize = imageOutputSizeFromValue(keptTier(imageOutputSizeValue(m_imageSize), QStringLiteral("2K"),
                                                        caps.outputSizeTiers))
                          .value_or(m_imageSize);
    m_resolution = imageResolutionFromValue(keptTier(imageResolutionValue(m_resolution),
                                                     QStringLiteral("MEDIA_RESOLUTION_MEDIUM"), caps.inputResolutionTiers))
                       .value_or(m_resolution);
    config->setAspectRatioLabel(aspectRatioLabel(m_aspectRatio));
    config->setImageSize(imageOutputSizeValue(m_imageSize));
    config->setResolution(imageResolutionValue(m_resolution));
    emit changed();
}

ImageModelConfigController* LandingGenState::ensureConfigFor(const QString& modelId)
{
    if (!m_config)
        m_config = new ImageModelConfigController(m_context, modelId, aspectRatioLabel(m_aspectRatio),
                                                  imageOutputSizeValue(m_imageSize), imageResolutionValue(m_resolution),
                                                  false, false, this);
    m_config->attachContext(m_context);
    if (m_config->modelId() != modelId)
        m_config->setModelId(modelId);
    return m_config;
}

void LandingGenState::setSelectedImageModel(const QString& id)
{
    m_imageModelId = id;
    applyLandingPageImageModelParams(id);
}

void LandingGenState::setSelectedTextModel(const QString& id)
{
    if (m_textModelId == id)
        return;
    m_textModelId = id;
    emit changed();
}

std::optional<QString> LandingGenState::workingImageModelId() const
{
    const std::vector<AIModel> images = unifiedImageModels(m_context);
    if (images.empty())
        return std::nullopt;
    return modelIdOrFirst(images, m_imageModelId);
}

void LandingGenState::setAspectRatio(ImageAspectRatio ratio)
{
    m_aspectRatio = ratio;
    if (const auto id = workingImageModelId())
        ensureConfigFor(*id)->setAspectRatioLabel(aspectRatioLabel(ratio));
    emit changed();
}

void LandingGenState::setImageSize(ImageOutputSize size)
{
    m_imageSize = size;
    if (const auto id = workingImageModelId())
        ensureConfigFor(*id)->setImageSize(imageOutputSizeValue(size));
    emit changed();
}

void LandingGenState::setResolution(ImageResolution resolution)
{
    m_resolution = resolution;
    if (const auto id = workingImageModelId())
        ensureConfigFor(*id)->setResolution(imageResolutionValue(resolution));
    emit changed();
}

double LandingGenState::price()
{
    const AiCalculator calculator = aiCalculatorFor(m_context);
    const std::optional<QString> id = workingImageModelId();
    if (!id)
        return calculator.estimateImageLandingPage().userCostDzd;
    const double addons = ensureConfigFor(*id)->addonEstimateDzd();
    return estimateImageGenerationUserCostDzd(m_context, calculator, billableNonImageAttachmentCount(m_attachments),
                                              imageOutputSizeValue(m_imageSize), imageResolutionValue(m_resolution), *id,
                                              referenceImageCountForEstimate(m_attachments), addons);
}

void LandingGenState::stopClock()
{
    m_ticker.reset();
    m_startTimeout.reset();
    m_runStartedAt.reset();
    m_elapsed = milliseconds(0);
}

void LandingGenState::failRun(const QString& runId, const QString& message)
{
    for (LandingRunRecord& record : m_tasks)
        if (record.id == runId) {
            record.status = LandingRunStatus::failed;
            record.errorMessage = message;
        }
    stopClock();
}

QCoro::Task<> LandingGenState::generate()
{
    if (m_generating || !m_context)
        co_return;
    QWidget* context = m_context;
    const QString text = m_brief->toPlainText().trimmed();
    if (text.isEmpty() && m_attachments.empty()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.imageLandingPageGen().errors().pleaseEnterProductBrandStoreInformation();
        });
        co_return;
    }
    const std::vector<AIModel> images = unifiedImageModels(context);
    const std::vector<AIModel> texts = unifiedTextModels(context);
    if (images.empty() || texts.empty()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.imageLandingPageGen().options().noAiModelsAreAvailableFor();
        });
        co_return;
    }
    const QString imageModel = modelIdOrFirst(images, m_imageModelId);
    const QString textModel = modelIdOrFirst(texts, m_textModelId);

    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const QString runId = QString::number(micros);
    m_generating = true;
    m_currentRun = runId;
    m_tasks.push_back({.id = runId, .status = LandingRunStatus::sending, .errorMessage = {}, .prompt = text});
    Clock* clock = RootScope::clockOf(context);
    m_runStartedAt = clock->now();
    m_elapsed = milliseconds(0);
    emit changed();
    m_ticker = clock->start(std::chrono::seconds(1), true, this, [this, clock] {
        if (!m_runStartedAt)
            return;
        m_elapsed = clock->now() - *m_runStartedAt;
        emit changed();
    });
    // A start the server never answers ends the run; its late reply is dropped.
    m_startTimeout = clock->start(kStartTimeout, false, this, [this, runId, context = QPointer<QWidget>(context)] {
        if (m_currentRun != runId)
            return;
        const QString message = generatorTexts(context).errors().startTimedOut();
        m_currentRun.reset();
        m_generating = false;
        failRun(runId, message);
        emit changed();
        if (context)
            showErrorSnackBar(context, message);
    });

    ImageLandingPageRequest request;
    request.text = text;
    request.attachments = landingRequestAttachments(m_attachments);
    if (const LandingPageImageTemplate* chosen = landingPageImageTemplateNamed(m_selectedTemplateName))
        request.templateData = chosen->toJson();
    request.aspectRatio = aspectRatioLabel(m_aspectRatio);
    request.imageModel = imageModel;
    request.textModel = textModel;
    request.mediaResolution = imageResolutionValue(m_resolution);
    ImageModelConfigController* config = ensureConfigFor(imageModel);
    if (imageModelGenerationProfileFor(imageModel, context).supportsOutputSizeTiers)
        request.imageSize = imageOutputSizeValue(m_imageSize);
    if (const QString background = config->background().value_or(QString()).trimmed(); !background.isEmpty())
        request.background = background;

    QPointer<LandingGenState> guard(this);
    ImageLandingPageResult answer;
    std::optional<Wording> thrown;
    try {
        auto sending = startLandingImageOnce(m_calls, m_lostStart, std::move(request));
        answer = co_await std::move(sending);
    } catch (const std::exception&) {
        thrown = failureWording(std::current_exception());
    }
    if (!guard || !m_context || m_currentRun != runId)
        co_return;
    const auto& t2 = generatorTexts(context);
    m_ticker.reset();
    m_startTimeout.reset();
    m_currentRun.reset();
    const bool started = !thrown && answer.success && answer.id && !answer.id->empty();
    const QString error = thrown ? thrown->in(RootScope::translationsOf(context))
                                 : actionServerWords(answer.error).value_or(QString());
    if (started) {
        removeTask(runId);
        stopClock();
        history()->startReload();  // the cards stay until the pages shown, read again, replace them
        // A brief typed on while the start was out is the next run's.
        if (m_brief->toPlainText().trimmed() == text)
            m_brief->clear();
        m_selectedHistoryKey.reset();
    } else {
        failRun(runId, error.isEmpty() ? t2.errors().failedToStartGeneration() : error);
    }
    m_generating = false;
    emit changed();

    if (!started) {
        if (error.isEmpty())
            showErrorSnackBar(context, [](const i18n::Translations& t) {
                return t.imageLandingPageGen().errors().failedToStartLandingPageGeneration();
            });
        else
            showErrorSnackBar(context, error);
        co_return;
    }
    const Json quoted = answer.metadata ? (*answer.metadata)["quotedUserCostDzd"] : Json();
    if (quoted.value().is_number()) {
        const QString currency = dinarSymbol(RootScope::translationsOf(context));
        showSuccessSnackBar(context, t2.success().startedWithEstimatedCharge(
                                         QString::number(quoted.value().get<double>(), 'f', 3), currency));
    } else {
        showSuccessSnackBar(context, [](const i18n::Translations& t) {
            return t.imageLandingPageGen().success().landingPageGenerationStarted();
        });
    }
}

LandingHistoryController* LandingGenState::history()
{
    if (!m_history) {
        m_historySource = std::make_unique<ImageGenerationRepository>(m_calls->generations());
        m_history = std::make_unique<LandingHistoryController>(
            *m_historySource, Json(OrderedJson{{"tags", "image_landing_page"}}));
        connect(m_history.get(), &ResourceControllerBase::changed, this, &LandingGenState::changed);
    }
    return m_history.get();
}

void LandingGenState::onHistoryScrolled(int remainingPx)
{
    LandingHistoryController* list = history();
    if (remainingPx < 400 && list->itemCount().value_or(0) > 0 && list->hasMore()
        && list->status() != ResourceStatus::loading)
        list->startLoadMore();
}

void LandingGenState::setSelectedHistoryKey(std::optional<QString> key)
{
    if (key == m_selectedHistoryKey)
        return;
    m_selectedHistoryKey = std::move(key);
    emit changed();
}

void LandingGenState::setSelectedPreviewUrl(std::optional<QString> url)
{
    if (url == m_selectedPreviewUrl)
        return;
    m_selectedPreviewUrl = std::move(url);
    emit changed();
}

QCoro::Task<> LandingGenState::followRealtime()
{
    const std::optional<QString> user = m_calls->signedInUserId();
    if (!user)
        co_return;
    QPointer<LandingGenState> guard(this);
    const QString channel = QStringLiteral("users/%1/image_generations").arg(*user);
    try {
        auto subscribing = m_calls->follow(channel, [guard] { return !guard.isNull(); });
        std::shared_ptr<Subscription> made = co_await std::move(subscribing);
        if (!made || !guard)
            co_return;
        m_subscription = made;
        m_removeHandler = made->onMessage([guard](const Json& payload) {
            if (guard)
                guard->onRealtimeMessage(payload);
        });
    } catch (const std::exception& error) {
        qCInfo(lcLandingGen) << "No live updates:" << error.what();
    }
}

void LandingGenState::onRealtimeMessage(const Json& payload)
{
    if (!payload.isObject())
        return;
    try {
        const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(payload);
        if (event.data.isObject())
            handleImageGenerationRealtime(event.data);
    } catch (const std::exception&) {
        // Unreadable messages are dropped.
    }
}

void LandingGenState::handleImageGenerationRealtime(const Json& record)
{
    if (!taggedLandingPage(record) || record["id"].value().is_null())
        return;
    // Every page shown read again over the cards: a list dropped meanwhile, or
    // cut to its first page, would take the focus and the scroll from under the merchant.
    history()->startReload();
}

void LandingGenState::addPendingReferencePlaceholders(int count)
{
    if (count <= 0)
        return;
    m_drops.push_back(addPendingReferences(m_attachments, count));
    emit changed();
}

void LandingGenState::addDroppedReferenceUrls(const QStringList& urls)
{
    // A drop's URLs go into its own chips; a URL whose chip was removed is added.
    const std::vector<std::string> own = m_drops.empty() ? std::vector<std::string>() : m_drops.front();
    if (!m_drops.empty())
        m_drops.erase(m_drops.begin());
    if (urls.isEmpty())
        return;
    fillPendingReferences(m_attachments, own, urls, true);
    emit changed();
}

void LandingGenState::dropUploadFailed()
{
    // Its chips stay pending (never sent nor priced) until removed.
    if (!m_drops.empty())
        m_drops.erase(m_drops.begin());
}

QCoro::Task<> LandingGenState::uploadPastedImage(QByteArray bytes)
{
    auto uploading = uploadReferenceBytes(*this, std::move(bytes));
    co_await std::move(uploading);
}

}  // namespace selvo::ui::landing_images
