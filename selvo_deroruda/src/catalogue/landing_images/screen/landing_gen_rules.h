#pragma once

// The decisions of the landing-page image generator that need no widget: the
// screen's inputs, the run records, what a start sends and what is priced,
// the size a model keeps, the history rows and the export name.

#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/ai/image_studio/image_generation.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <any>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace selvo::i18n {
class TranslationsImageLandingPageGenAr;
}

namespace selvo::ui::landing_images {

// The generator's texts in the language of `context`'s window.
[[nodiscard]] const i18n::TranslationsImageLandingPageGenAr& generatorTexts(const QObject* context);

// What a navigation hands the screen in its extra data (a JSON object).
struct LandingGenInputs final {
    std::optional<QString> initialText;
    std::optional<QStringList> initialReferenceUrls;
    std::optional<QMap<QString, QString>> initialReferenceImageLabels;
    std::optional<QString> initialStoreId;
    std::optional<QString> initialProductId;
    std::optional<QString> initialStoreName;
    std::optional<QString> initialProductName;

    // Keys of other types than their own are left out.
    [[nodiscard]] static LandingGenInputs fromExtra(const std::any& extra);
};

// The composer's attachments at opening: the reference images, replaced by the
// store and product when either id is given.
[[nodiscard]] std::vector<Attachment> initialLandingAttachments(const LandingGenInputs& inputs);

enum class LandingRunStatus { sending, completed, failed };

// One start request of the screen.
struct LandingRunRecord final {
    QString id;  // µs since the epoch
    LandingRunStatus status = LandingRunStatus::sending;
    std::optional<QString> errorMessage;
    QString prompt;  // the trimmed brief
    bool operator==(const LandingRunRecord&) const = default;
};

// The prompt cut to 50 characters and "..."; `title` for an empty prompt.
[[nodiscard]] QString landingRunShortLabel(const LandingRunRecord& record, const QString& title);
// 95 % of the whole seconds over one minute, at most 0.95.
[[nodiscard]] double landingRunProgress(std::chrono::milliseconds elapsed);
// "42s", "1m 5s".
[[nodiscard]] QString formatRunDuration(std::chrono::milliseconds elapsed);

// Uploaded images (not pending), stores and products, in composer order.
[[nodiscard]] std::vector<Attachment> landingRequestAttachments(const std::vector<Attachment>& attachments);
// Image attachments with a non-blank value that is not pending.
[[nodiscard]] int referenceImageCountForEstimate(const std::vector<Attachment>& attachments);
// Store, product and audio attachments with a non-blank value.
[[nodiscard]] int billableNonImageAttachmentCount(const std::vector<Attachment>& attachments);

// The value a model keeps of `held`: itself when offered, else `preferred`
// when offered, else the first offered; `held` when nothing is offered.
[[nodiscard]] QString keptTier(const QString& held, const QString& preferred, const std::vector<std::string>& offered);

// Generations the history shows: running ones and those with a picture.
[[nodiscard]] std::vector<ImageGeneration> landingShownGenerations(const std::vector<ImageGeneration>& loaded);
// The picture address, else the id.
[[nodiscard]] QString landingHistoryKey(const ImageGeneration& generation);
// The loaded generation whose picture address or id is `key`.
[[nodiscard]] const ImageGeneration* landingGenerationFor(const std::vector<ImageGeneration>& loaded, const QString& key);

// The file base of a download or share: the hint's first 30 characters,
// only ASCII letters, digits, "_", "-" and blanks kept, made a valid desktop
// name; "selvo_landing_page_<ms>" when nothing is left.
[[nodiscard]] QString landingExportFileBase(const QString& hint, qint64 nowMs);
// Only http and https addresses with a host open outside.
[[nodiscard]] bool isOpenableImageUrl(const QString& url);
// "/tools/imageGen?generationId=<id>", the id as a query value.
[[nodiscard]] QString imageStudioEditLocation(const QString& generationId);

}  // namespace selvo::ui::landing_images
