#pragma once

#include <QString>

namespace selvo {

// The URL slug of a free text: Arabic and ASCII letters and Arabic-Indic digits,
// lower-cased words joined by single hyphens. Never fails; may be empty.
[[nodiscard]] QString slugify(const QString& text);

}  // namespace selvo
