#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo/image_prompt_templates/image_prompt_template.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/ai/image_studio/image_generation.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_calls.h"
#include "selvo_deroruda/src/ai/image_studio/studio_history.h"
#include "selvo_deroruda/src/ai/image_studio/studio_tasks.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class QWidget;

namespace selvo {
class ImagePromptTemplateRepository;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class ImageModelConfigController;

enum class StudioMode { generate, edit };

// The template list of the picker: the SDK's templates with the chosen tag
// added to every page request.
class StudioTemplateSource final {
public:
    StudioTemplateSource(ImagePromptTemplateRepository& templates, const Json* extraParams)
        : m_templates(&templates), m_extra(extraParams)
    {
    }
    QCoro::Task<ListResponse<ImagePromptTemplate>> list(std::optional<int> page, std::optional<int> limit, Json params);

private:
    ImagePromptTemplateRepository* m_templates;
    const Json* m_extra;
};

using StudioGenerationsController = ResourceController<ImageGenerationRepository, ImageGeneration>;
using StudioTemplatesController = ResourceController<StudioTemplateSource, ImagePromptTemplate>;

// The AI image studio's state: what is on screen, the composer's options, the
// generate requests and their follow-up on the user's realtime channel, the
// history of images met and the chosen prompt template. It makes no widget of
// its own display; `context` (the screen) gives the scope (configuration,
// language, clock) and carries its snack bars and the blocking loader.
class ImageStudioState final : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> generationId;
        std::optional<QByteArray> initialImageBytes;
        ImageStudioCallsRef calls;  // required: every request of the studio
    };

    ImageStudioState(QWidget* context, Options options, QObject* parent = nullptr);
    ~ImageStudioState() override;

    [[nodiscard]] const ImageStudioCallsRef& calls() const { return m_options.calls; }

    // The start of the screen: the realtime follow-up, then the generation of
    // the route or the initial image.
    void start();

    // --- what the screen draws
    [[nodiscard]] QTextDocument* prompt() const { return m_prompt; }
    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }
    [[nodiscard]] bool isGenerating() const { return m_isGenerating; }
    [[nodiscard]] bool isBusy() const { return m_isSubmitting || m_isGenerating; }
    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    [[nodiscard]] StudioMode mode() const { return m_mode; }
    [[nodiscard]] const std::optional<QString>& generatedImageUrl() const { return m_generatedImageUrl; }
    [[nodiscard]] const std::optional<QByteArray>& sourceImageBytes() const { return m_sourceImageBytes; }
    [[nodiscard]] const std::optional<QString>& sourceImageUrl() const { return m_sourceImageUrl; }
    [[nodiscard]] const std::vector<Attachment>& attachments() const { return m_attachments; }
    [[nodiscard]] ImageAspectRatio aspectRatio() const { return m_aspectRatio; }
    [[nodiscard]] ImageOutputSize imageSize() const { return m_imageSize; }
    [[nodiscard]] ImageResolution resolution() const { return m_resolution; }
    [[nodiscard]] bool googleSearch() const { return m_googleSearch; }
    [[nodiscard]] bool imageSearch() const { return m_imageSearch; }
    [[nodiscard]] const std::optional<QString>& selectedModelId() const { return m_selectedModelId; }
    [[nodiscard]] const std::optional<ImagePromptTemplate>& selectedTemplate() const { return m_selectedTemplate; }
    [[nodiscard]] const Json& templateProps() const { return m_templateProps; }
    [[nodiscard]] const std::optional<QString>& selectedTemplateTag() const { return m_selectedTemplateTag; }
    [[nodiscard]] const StudioHistory& history() const { return m_history; }
    [[nodiscard]] const std::vector<StudioTask>& tasks() const { return m_tasks; }
    [[nodiscard]] const std::optional<QString>& currentGenerationId() const { return m_currentGenerationId; }
    [[nodiscard]] const std::optional<QString>& currentGenerationStatus() const { return m_currentGenerationStatus; }
    [[nodiscard]] const std::optional<QString>& currentRunId() const { return m_currentRunId; }
    [[nodiscard]] const std::optional<QString>& realtimeChannel() const { return m_realtimeChannel; }
    [[nodiscard]] ImageModelConfigController* imageModelConfig() const { return m_imageModelCfg; }

    // Made on first use; released with the state.
    [[nodiscard]] StudioGenerationsController* generationsController();
    [[nodiscard]] StudioTemplatesController* templatesController();

    // --- the composer's options
    void setAttachments(std::vector<Attachment> attachments);
    void setAspectRatio(ImageAspectRatio ratio);
    void setImageSize(ImageOutputSize size);
    void setResolution(ImageResolution resolution);
    void setGoogleSearch(bool on);
    void setImageSearch(bool on);
    void setSelectedModelId(std::optional<QString> modelId);
    // Makes sure the model configuration exists and targets the selected model
    // (the first image model while none is chosen); none without image models.
    ImageModelConfigController* ensureImageModelConfig();
    // After the merchant picks another model: re-targets the configuration and
    // takes its clamped options back.
    void clampOptionsForModel(const QString& modelId);
    // The ratios of the selected model's menu: auto, then those it accepts and
    // does not hide.
    [[nodiscard]] std::vector<ImageAspectRatio> aspectRatiosForSelectedModel();

    // --- the source picture
    // A picked or dropped picture (no address): it is edited next.
    void setSourceImage(QByteArray bytes);
    // A file dropped on the preview: its bytes become the source; one that
    // cannot be read shows "Failed to load image: …" and changes nothing.
    void loadDroppedFile(const QString& path);
    // The media library's picker ("/ai", one picture); the pick is loaded by its address.
    QCoro::Task<> pickImageFromLibrary();
    // A plain GET of the address: on 200 its bytes become the source; a failure
    // shows "Failed to load image: …", another status, a refused address or a
    // time-out "Failed to load image", and the source stays as it was.
    QCoro::Task<> loadImageFromUrl(QString url);
    // Opens the picture on screen in the image editor (the scope's seam); a
    // completed edit becomes the source bytes, a cancel changes nothing.
    QCoro::Task<> openImageEditor();
    // "Create new": nothing on screen, no generation, an empty composer.
    void startNewGeneration();
    // The source picture is cleared; the generation is left.
    void clearImage();

    // --- the primary action
    QCoro::Task<> generate();
    [[nodiscard]] QString primaryActionText() const;
    [[nodiscard]] QString primaryActionTooltip();
    // The price badge of the primary button; none while busy or without the model.
    [[nodiscard]] std::optional<double> primaryActionPrice();
    [[nodiscard]] double estimateUserCostDzd(const QString& modelId);
    [[nodiscard]] QString effectivePromptText() const;

    // --- export
    // Saves the picture on screen (source bytes, else the address's) under the
    // typed name, behind the loader; a fetch that fails shows "Failed to load image".
    QCoro::Task<> exportDownload(QString typedName);
    // Shares the picture's bytes (named after the typed name) with its address
    // as text, else the address alone, through the scope's SharePlugin; a fetch
    // that fails, or nothing to share, shows "Failed to share image".
    QCoro::Task<> exportShare(QString typedName);
    // The shown picture's address on the clipboard, then "Image link copied".
    void exportCopyLink();
    // The address Export works from: the result's, else the source's.
    [[nodiscard]] std::optional<QString> exportImageUrl() const
    {
        return m_generatedImageUrl ? m_generatedImageUrl : m_sourceImageUrl;
    }
    // Publishes or hides the current generation in the public gallery.
    QCoro::Task<> setPublished(bool published);
    [[nodiscard]] bool canPublish() const;
    [[nodiscard]] bool isPublished() const;

    // --- realtime
    // A generation record from the channel (or read from the server).
    void applyRecord(const Json& record);

    // --- history
    QCoro::Task<> openGenerationById(QString id);
    // Opens the generation, then restores its image `imageId`.
    QCoro::Task<> openHistoryImage(QString generationId, QString imageId);
    void restoreEntry(int index);
    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    void undo();

    // --- templates
    void applyTemplate(const ImagePromptTemplate& chosen);
    void clearTemplate();
    void setTemplateProp(const QString& key, const Json& value);
    // The picker's tag filter: set on the list parameters and page 1 reloaded.
    void chooseTemplateTag(std::optional<QString> tag);
    [[nodiscard]] QString renderSelectedTemplatePrompt() const;
    // The picker grid's scroll offset, kept across openings.
    [[nodiscard]] int templateGridOffset() const { return m_templateGridOffset; }
    void setTemplateGridOffset(int offset) { m_templateGridOffset = offset; }

    // Runs `action` behind the screen's modal loader; skipped once the screen
    // has gone. Failures pass on after the loader closed.
    QCoro::Task<> withBlockingLoader(std::function<QCoro::Task<>()> action);
    [[nodiscard]] bool isLoaderShown() const { return m_loaderShown; }

signals:
    void changed();

private:
    struct Impl;

    [[nodiscard]] bool mounted() const { return !m_context.isNull(); }
    // Drops the generate request on its way: its answer no longer takes over the screen.
    void leaveSession();
    void emitChanged() { emit changed(); }
    void showError(const Wording& text);
    void showSuccess(const Wording& text);
    QCoro::Task<> initRealtime();
    void onRealtimePayload(const Json& payload);
    // Reads the current run when the channel may have missed its records.
    void catchUp();
    QCoro::Task<> readGenerationOnce(QString id);
    void applyFetchedRecord(const Json& record);
    // `fetched`: read from the server after a record or a reconnect, so no
    // second read follows and the sidebar is not refreshed again.
    void applyRecordFrom(const Json& record, bool fetched);
    void pointToLatest(const Json& record);
    QCoro::Task<> loadGeneratedImageBytes();
    // The translation tree of the screen's window (Arabic while not mounted).
    [[nodiscard]] const i18n::Translations& texts() const;
    void pullUiFromImageModelConfig();
    // Makes the model configuration on first need and attaches the screen.
    void makeImageModelConfig(const QString& modelId);
    void setOption(const std::function<void()>& store, const std::function<void(ImageModelConfigController&)>& push);

    QPointer<QWidget> m_context;
    Options m_options;
    std::unique_ptr<Impl> m_impl;
    QTextDocument* m_prompt;

    bool m_isSubmitting = false;
    bool m_isGenerating = false;
    bool m_isEditing = false;
    StudioMode m_mode = StudioMode::generate;
    std::optional<QString> m_generatedImageUrl;
    std::optional<QByteArray> m_sourceImageBytes;
    std::optional<QString> m_sourceImageUrl;
    std::vector<Attachment> m_attachments;
    ImageAspectRatio m_aspectRatio = ImageAspectRatio::auto_;
    ImageOutputSize m_imageSize = ImageOutputSize::k2;
    ImageResolution m_resolution = ImageResolution::high;
    bool m_googleSearch = true;
    bool m_imageSearch = true;
    std::optional<QString> m_selectedModelId;
    ImageModelConfigController* m_imageModelCfg = nullptr;
    std::optional<ImagePromptTemplate> m_selectedTemplate;
    Json m_templateProps = Json::object();
    std::optional<QString> m_selectedTemplateTag;
    Json m_promptTemplateParams = Json::object();
    int m_templateGridOffset = 0;
    StudioHistory m_history;
    std::vector<StudioTask> m_tasks;
    std::optional<QString> m_currentGenerationId;
    std::optional<QString> m_currentGenerationStatus;
    std::optional<QString> m_currentRunId;
    std::optional<QString> m_announcedResult;  // the run result last shown, announced once
    std::optional<QString> m_realtimeChannel;
    bool m_loaderShown = false;
    bool m_reading = false;  // a one-off read of the current generation is in flight
};

}  // namespace selvo::ui
