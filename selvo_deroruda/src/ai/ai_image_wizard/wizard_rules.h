#pragma once

// The AI product-image wizard's decisions, free of widgets: the offered
// images and the first selection, template variables, the prompt, the reading
// of generation answers, failure texts and export names.

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace selvo {
struct ImagePromptTemplate;
}

namespace selvo::ui {

// One reference image offered to the merchant.
struct ProductImagePromptSource final {
    QString id;  // "main", "media_<index>" or "external_<ms>_<n>"
    QString url;
    QString label;  // the default label
    std::optional<int> mediaIndex;
    bool isMain = false;

    bool operator==(const ProductImagePromptSource&) const = default;
};

enum class ProductImagePromptApplyMode { append };

struct ProductImagePromptWizardResult final {
    QString imageUrl;
    ProductImagePromptApplyMode mode = ProductImagePromptApplyMode::append;
    ProductImagePromptSource source;
};

enum class ProductImagePromptStep { templateStep = 0, customize = 1, apply = 2 };

namespace image_wizard {

// The texts the rules put into what they build.
struct SourceTexts {
    QString mainImage;
    std::function<QString(int position)> galleryImage;
};

// Main image first, then the gallery in order; blanks and repeats are left out
// while ids and numbers keep the gallery positions.
[[nodiscard]] std::vector<ProductImagePromptSource> buildInitialSources(const std::optional<QString>& photoUrl,
                                                                        const QStringList& media,
                                                                        const SourceTexts& texts);
// The gallery image asked for, else the first offered, else nothing.
[[nodiscard]] std::vector<ProductImagePromptSource> initialSelection(
    const std::vector<ProductImagePromptSource>& sources, std::optional<int> initialSelectedMediaIndex);

// Unselects the source when selected (every entry with its id), else puts it first.
[[nodiscard]] std::vector<ProductImagePromptSource> toggledSelection(std::vector<ProductImagePromptSource> selection,
                                                                     const ProductImagePromptSource& source);

// The sources made of picked files (`urls` and `names` side by side, in pick order).
[[nodiscard]] std::vector<ProductImagePromptSource> pickedSources(const QStringList& urls, const QStringList& names,
                                                                  qint64 epochMs);
// Adds the picked sources not already offered (by URL) in front of the offered
// ones and selects them, the last picked first. False when nothing was new.
bool mergePickedSources(std::vector<ProductImagePromptSource>& sources,
                        std::vector<ProductImagePromptSource>& selection,
                        const std::vector<ProductImagePromptSource>& picked);

// The last segment of a stored file's name ("a/b/c.png" -> "c.png"; one
// trailing "/" ignored).
[[nodiscard]] QString fileLabel(const QString& name);

// A schema entry as an object; anything else gives an empty object.
[[nodiscard]] Json asStringMap(const Json& entry);
// The template's values: its props, with each schema default filling a key
// that has no value (or a null one).
[[nodiscard]] Json templateValues(const Json& props, const Json& propsSchema);

// A value's text form: texts as they are, whole numbers without a point,
// true/false, lists and maps bracketed.
[[nodiscard]] QString valueText(const Json& value);
// "main_color" -> "Main color".
[[nodiscard]] QString displayNameForKey(const QString& key);

struct PromptInput {
    QString templatePrompt;
    Json propsSchema;  // object, in the template's order
    Json values;       // object
    QString customPrompt;
    QString variablesHeading;  // "Template variables" in the interface language
};
[[nodiscard]] QString renderPrompt(const PromptInput& input);

// The attachments sent: the selection in order with the merchant's labels (or
// the defaults), then the template's own.
[[nodiscard]] std::vector<Attachment> generationAttachments(const std::vector<ProductImagePromptSource>& selection,
                                                            const std::function<QString(const QString& id)>& labelFor,
                                                            const std::vector<Attachment>& templateAttachments);

// "low", "high" or "medium" for the calculator.
[[nodiscard]] std::string attachmentResolution(const QString& resolution);

// A member of an answer as text ("" when absent or null).
[[nodiscard]] QString textOf(const Json& object, std::string_view key);

// What one read of a generation record means.
struct PollOutcome {
    enum class Kind { done, failed, waiting } kind = Kind::waiting;
    QString text;  // the image URL, or the failure text (empty: the default)
};
[[nodiscard]] PollOutcome readGenerationRecord(const Json& record);

struct ErrorTexts {
    Wording generationFailed;  // "Image generation failed."
};
// What a failed generation shows: the server's words, the wizard's own
// wording (a WordedFailure), else `texts.generationFailed`.
[[nodiscard]] Wording generationErrorMessage(std::exception_ptr error, const ErrorTexts& texts);
// The same rule over a text form already taken (server-given or not).
[[nodiscard]] QString cleanedErrorText(QString text, const QString& fallback);

// "jpg", "webp" or "png" from the URL's path.
[[nodiscard]] QString fileExtensionFromUrl(const QString& url);
// product_ai_image_<yyyyMMdd>_<HHmm>.png
[[nodiscard]] QString defaultGeneratedImageFileName(const QDateTime& local);

// A generated image may be read only over https, or http to this machine.
[[nodiscard]] bool isFetchableImageUrl(const QUrl& url);

// Columns of the template grid for the width it has.
[[nodiscard]] int templateGridColumns(int width);

inline constexpr int kPollReads = 30;
inline constexpr int kTemplatePageSize = 20;
inline constexpr int kPagingReach = 300;

}  // namespace image_wizard
}  // namespace selvo::ui
