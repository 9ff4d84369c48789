#pragma once

#include <QString>

namespace selvo::ui {

// `text` as a unit of its own direction inside a sentence of another: a Latin
// name quoted in an Arabic question keeps its quotes around it.
[[nodiscard]] inline QString bidiIsolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);  // first-strong isolate … pop
}

}  // namespace selvo::ui
