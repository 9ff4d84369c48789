#pragma once

#include <QLoggingCategory>

namespace selvo::ui {

// Log lines of the session storage and its credential backends. They name
// keys, backends and files, never a stored value.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)

}  // namespace selvo::ui
