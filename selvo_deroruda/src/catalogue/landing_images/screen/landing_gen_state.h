#pragma once

#include "selvo_deroruda/src/ai/ai_kit/composer_input.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/ai/image_studio/image_generation.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_calls.h"
#include "selvo_deroruda/src/catalogue/landing_images/landing_image_start.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_rules.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class QWidget;

namespace selvo {
class Subscription;
}

namespace selvo::ui {

class ClockTimer;
class ImageModelConfigController;

namespace landing_images {

using LandingHistoryController = ResourceController<ImageGenerationRepository, ImageGeneration>;

// The state of the landing-page image generator, made by its screen with the
// screen as context (configuration, language, clock, snack bars): the brief,
// attachments and options, the start of a generation with its run records and
// elapsed clock, the tagged history and the realtime follow-up. It builds no
// widget; every change emits `changed`.
class LandingGenState final : public QObject, public ComposerAttachmentsHost {
    Q_OBJECT
public:
    // How long a start may go unanswered before its run fails.
    static constexpr std::chrono::minutes kStartTimeout{10};

    LandingGenState(QWidget* context, LandingGenInputs inputs, LandingImageCallsRef calls, QObject* parent = nullptr);
    ~LandingGenState() override;

    [[nodiscard]] QTextDocument* brief() const { return m_brief; }
    [[nodiscard]] const std::vector<Attachment>& attachments() const { return m_attachments; }
    void setAttachments(std::vector<Attachment> attachments);

    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] const std::vector<LandingRunRecord>& tasks() const { return m_tasks; }
    [[nodiscard]] std::chrono::milliseconds elapsed() const { return m_elapsed; }
    void removeTask(const QString& id);

    [[nodiscard]] const QString& selectedTemplateName() const { return m_selectedTemplateName; }
    void setSelectedTemplateName(const QString& name);
    [[nodiscard]] ImageAspectRatio aspectRatio() const { return m_aspectRatio; }
    [[nodiscard]] ImageOutputSize imageSize() const { return m_imageSize; }
    [[nodiscard]] ImageResolution resolution() const { return m_resolution; }
    [[nodiscard]] const std::optional<QString>& selectedImageModelId() const { return m_imageModelId; }
    [[nodiscard]] const std::optional<QString>& selectedTextModelId() const { return m_textModelId; }
    [[nodiscard]] ImageModelConfigController* imageModelConfig() const { return m_config; }

    // After the first frame: the first offered models when none is chosen,
    // the image model's parameters applied.
    void chooseFirstModels();
    // Size 1K and low without size tiers; the ratio clamped to the model's
    // landing ratios; a size and resolution the model offers (the held one,
    // else 2K and medium, else the first); all pushed into the controller.
    void applyLandingPageImageModelParams(const QString& modelId);
    // The controller, made on first need, attached to the context and following `modelId`.
    ImageModelConfigController* ensureConfigFor(const QString& modelId);
    void setSelectedImageModel(const QString& id);
    void setSelectedTextModel(const QString& id);
    // The options panel's choices, pushed into the controller of the working model.
    void setAspectRatio(ImageAspectRatio ratio);
    void setImageSize(ImageOutputSize size);
    void setResolution(ImageResolution resolution);
    // The selected model when offered, else the first image model; none without models.
    [[nodiscard]] std::optional<QString> workingImageModelId() const;
    // The generate button's price in DZD.
    [[nodiscard]] double price();

    // Starts a generation; does nothing while one is starting.
    QCoro::Task<> generate();

    // The history, made on first use: generations tagged "image_landing_page", 10 a page.
    [[nodiscard]] LandingHistoryController* history();
    // The next page when the list is within 400 px of its end.
    void onHistoryScrolled(int remainingPx);
    [[nodiscard]] const std::optional<QString>& selectedHistoryKey() const { return m_selectedHistoryKey; }
    [[nodiscard]] const std::optional<QString>& selectedPreviewUrl() const { return m_selectedPreviewUrl; }
    void setSelectedHistoryKey(std::optional<QString> key);
    void setSelectedPreviewUrl(std::optional<QString> url);

    // A record from the user's image channel.
    void handleImageGenerationRealtime(const Json& record);
    // Whether the realtime follow-up holds a message handler.
    [[nodiscard]] bool followsRealtime() const { return static_cast<bool>(m_removeHandler); }

    // Reference images: a drop's placeholders, filled by its uploaded URLs.
    void addPendingReferencePlaceholders(int count);
    void addDroppedReferenceUrls(const QStringList& urls);
    void dropUploadFailed();
    QCoro::Task<> uploadPastedImage(QByteArray bytes);

    // ComposerAttachmentsHost
    [[nodiscard]] QObject* composerLifetime() const override { return const_cast<LandingGenState*>(this); }
    [[nodiscard]] std::vector<Attachment>& composerAttachments() override { return m_attachments; }
    void composerAttachmentsChanged() override { emit changed(); }

signals:
    void changed();

private:
    QCoro::Task<> followRealtime();
    void onRealtimeMessage(const Json& payload);
    void stopClock();
    void failRun(const QString& runId, const QString& message);

    QPointer<QWidget> m_context;
    LandingImageCallsRef m_calls;
    QTextDocument* m_brief;
    std::vector<Attachment> m_attachments;
    bool m_generating = false;
    std::vector<LandingRunRecord> m_tasks;
    std::optional<QString> m_currentRun;
    std::optional<std::chrono::milliseconds> m_runStartedAt;
    std::chrono::milliseconds m_elapsed{0};
    std::unique_ptr<ClockTimer> m_ticker;
    std::unique_ptr<ClockTimer> m_startTimeout;
    // The last start whose answer was lost: the next one looks for its run first.
    std::shared_ptr<LostGenerationStart> m_lostStart = std::make_shared<LostGenerationStart>();
    QString m_selectedTemplateName = QStringLiteral("custom");
    ImageAspectRatio m_aspectRatio = ImageAspectRatio::portrait9x32;
    ImageOutputSize m_imageSize = ImageOutputSize::k2;
    ImageResolution m_resolution = ImageResolution::high;
    std::optional<QString> m_imageModelId;
    std::optional<QString> m_textModelId;
    ImageModelConfigController* m_config = nullptr;
    std::unique_ptr<ImageGenerationRepository> m_historySource;
    std::unique_ptr<LandingHistoryController> m_history;
    std::optional<QString> m_selectedHistoryKey;
    std::optional<QString> m_selectedPreviewUrl;
    std::vector<std::vector<std::string>> m_drops;  // placeholders of drops still uploading, oldest first
    std::shared_ptr<Subscription> m_subscription;
    std::function<void()> m_removeHandler;
};

}  // namespace landing_images
}  // namespace selvo::ui
