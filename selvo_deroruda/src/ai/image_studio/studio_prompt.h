#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui {

// A prompt template filled with the user's values: each non-blank value
// replaces its prop's placeholder and is listed under `heading` as
// "Label: value" (the prop's name, else its key with "_" as spaces and a
// capital first letter). Trimmed.
[[nodiscard]] QString renderTemplatePrompt(const QString& templatePrompt, const Json& propsSchema, const Json& values,
                                           const QString& heading);

// A chosen template's starting values: its preset props, then each schema
// default for a prop the presets leave missing or null.
[[nodiscard]] Json templateValuesWithDefaults(const Json& props, const Json& propsSchema);

// The prompt a generation sends: the rendered template, then the typed text.
[[nodiscard]] QString effectivePrompt(const QString& rendered, const QString& typed);

// The attachments a run sends: non-blank values, no image still uploading
// ("pending://"), only images, stores, products and audio.
[[nodiscard]] std::vector<Attachment> attachmentsToSend(const std::vector<Attachment>& attachments);
// Image attachments that count as reference images in the price.
[[nodiscard]] int referenceImageCount(const std::vector<Attachment>& attachments);

// The size in a PNG, JPEG or WebP header, read from the bytes without decoding
// the picture; none for anything else.
[[nodiscard]] std::optional<QSize> decodeImageDimensions(const QByteArray& bytes);
// The ratio a run sends: `auto` follows the source picture's size (the
// closest ratio), "1:1" without one.
[[nodiscard]] QString aspectRatioToSend(ImageAspectRatio ratio, const std::optional<QSize>& sourceSize);

}  // namespace selvo::ui
