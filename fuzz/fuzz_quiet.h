#pragma once

// Log lines of the code under test would slow every run down: the targets
// turn them off before the first input.

#include <QLoggingCategory>

namespace selvo::fuzz {

inline void silenceLogs() { QLoggingCategory::setFilterRules(QStringLiteral("*=false")); }

}  // namespace selvo::fuzz
