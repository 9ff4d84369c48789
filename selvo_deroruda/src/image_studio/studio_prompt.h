#pragma once

#include "selvo/core/json.h"

#include <QString>

namespace selvo::ui {

// A prompt template filled with the user's values: each non-blank value
// replaces its prop's placeholder and is listed under `heading` as
// "Label: value" (the prop's name, else its key with "_" as spaces and a
// capital first letter). Trimmed.
[[nodiscard]] QString renderTemplatePrompt(const QString& templatePrompt, const Json& propsSchema, const Json& values,
                                           const QString& heading);

// The prompt a generation sends: the rendered template, then the typed text.
[[nodiscard]] QString effectivePrompt(const QString& rendered, const QString& typed);

}  // namespace selvo::ui
