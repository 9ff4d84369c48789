#pragma once

// The pure rules of the image page run: what the start request carries and
// how a generation record is read.

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo/products/product.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace selvo::ui::landing_wizard {

inline constexpr std::chrono::seconds kImagePollInterval{20};
// A run that has not ended by then fails.
inline constexpr std::chrono::minutes kImageRunTimeout{10};

// The store and the product first, then the curated images, then the
// composer's own attachments without stores, products and images already sent.
[[nodiscard]] std::vector<Attachment> imageLandingAttachments(const Product& product, const QString& storeLabel,
                                                              const std::vector<Attachment>& curated,
                                                              const std::vector<Attachment>& composer);
// The trimmed composer text, else the trimmed page name.
[[nodiscard]] QString imageLandingText(const QString& composerText, const QString& pageName);

// "generatedImageUrl", else "generated_image_url", when its text is not empty.
[[nodiscard]] std::optional<QString> generatedImageUrlFromJson(const Json& record);
// "error", else "configs"."error", else `fallback`.
[[nodiscard]] QString imageGenerationErrorFromJson(const Json& record, const QString& fallback);
// A value as text: strings as they are, numbers and flags written out, null empty.
[[nodiscard]] QString jsonTextForm(const Json& value);

enum class RecordEnd { running, completed, failed };
// "completed" or "published" with an image ends the run; "failed" fails it.
[[nodiscard]] RecordEnd recordEndOf(const Json& record);
// Realtime records count only with the landing page tag and the run's id.
[[nodiscard]] bool isRecordOfRun(const Json& record, const QString& generationId);

}  // namespace selvo::ui::landing_wizard
