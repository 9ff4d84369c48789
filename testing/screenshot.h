#pragma once

#include <QString>

class QWidget;

namespace selvo::testing {

// Saves a PNG of the widget (its whole window when it is a top-level) as
// $SCREENSHOT_DIR/<name>.png; does nothing when SCREENSHOT_DIR is not set.
// Returns the file written, or an empty text.
QString saveScreenshot(QWidget* widget, const QString& name);

}  // namespace selvo::testing
