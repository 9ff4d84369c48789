#pragma once

#include <QString>

#include <cstdint>
#include <utility>

namespace selvo::ui {

// The export's file name: the typed name trimmed and made safe (no
// \ / : * ? " < > |, no control characters, no trailing dots or blanks, no
// device name such as CON or LPT1), else "selvo_ai_<ms>"; ".png" is appended
// unless the name already ends with it in any case. Only a suggestion: the
// save chooser has the last word.
[[nodiscard]] QString exportFileName(const QString& preferred, std::int64_t nowMs);
// Base name and extension: the last "."-piece is the extension ("png" when
// there is no dot).
[[nodiscard]] std::pair<QString, QString> splitExportFileName(const QString& fileName);

}  // namespace selvo::ui
